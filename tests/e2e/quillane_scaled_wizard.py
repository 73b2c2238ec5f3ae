"""A first start on a small screen at scale factor 2 (1600x1000 pixels, 800x500 at that scale): the start-up wizard's
Layout dialog fits the screen, in Contact Sheet mode too, and its OK is pressed with the mouse, as a hand does; Add
Images follows, fits as well and is cancelled with the mouse."""
import os
import subprocess

import a11y
import quillane_startup

shots = os.environ.get('A11Y_SHOTS', '/tmp')
app = a11y.app('quillane')


def shot(name):
    a11y.shot(os.path.join(shots, f'quillane_scaled_wizard_{name}.png'))


def screen():
    out = subprocess.run(['xdpyinfo'], capture_output=True, text=True).stdout
    w, h = next(line.split()[1] for line in out.splitlines() if 'dimensions:' in line).split('x')
    return int(w), int(h)


# Qt's accessibility bridge reports places in the program's scaled units: the screen's pixels are that many times
# as many.
SCALE = float(os.environ.get('QT_SCALE_FACTOR', '1'))


def extents(element):
    e = element.queryComponent().getExtents(a11y.pyatspi.DESKTOP_COORDS)
    return [round(v * SCALE) for v in (e.x, e.y, e.width, e.height)]


def button(window, name):
    """The push button and where it lies, found again until the bridge answers (a mode change rebuilds the tree)."""
    def look():
        b = a11y.find(window, 'push button', name, exact=True)
        return b, extents(b)
    return a11y._poll(look, f'the place of the push button {name!r}')


def on_screen(place, what):
    """The place lies wholly on the screen, where the mouse reaches it."""
    width, height = screen()
    x, y, w, h = place
    if x < 0 or y < 0 or x + w > width or y + h > height:
        a11y.fail(f'{what} at {x},{y} {w}x{h} is off the {width}x{height} screen')


def click(place):
    """A click of the mouse in the middle of the place."""
    x, y, w, h = place
    subprocess.run(['xdotool', 'mousemove', str(x + w // 2), str(y + h // 2), 'click', '1'], check=False)


a11y.window(app, ' - Quillane', timeout=30)
quillane_startup.answer_messages(app)

layout = a11y.window(app, 'Arrange', timeout=30)
a11y.press_named(layout, 'radio button', 'Contact Sheet')
_, ok = button(layout, 'OK')
on_screen(ok, 'the Layout dialog\'s OK')
shot('1_layout')
click(ok)

add = a11y.window(app, 'Add Images', timeout=15)
_, cancel = button(add, 'Cancel')
on_screen(cancel, 'the Add Images dialog\'s Cancel')
shot('2_add_images')
click(cancel)
a11y.no_window(app, 'Add Images', timeout=15)
a11y.no_window(app, 'Arrange', timeout=5)
print('ok')
