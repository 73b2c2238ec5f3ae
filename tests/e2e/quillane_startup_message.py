"""A layout on the command line that cannot be read: its message opens over the middle of the main window, which
already has its size, never at the screen's top-left corner."""
import subprocess

import a11y

app = a11y.app('quillane')


def centre(element):
    e = element.queryComponent().getExtents(a11y.pyatspi.DESKTOP_COORDS)
    return e.x + e.width // 2, e.y + e.height // 2


box = a11y._poll(lambda: next((w for w in a11y.windows(app) if a11y.has(w, None, 'Invalid file format')),
                              None), 'the message that the layout cannot be read', timeout=60)
out = subprocess.run(['xdpyinfo'], capture_output=True, text=True).stdout
width, height = (int(v) for v in next(l.split()[1] for l in out.splitlines() if 'dimensions:' in l).split('x'))
x, y = centre(box)
# The main window fills the screen: the message sits in its middle third.
if not (width // 3 < x < width * 2 // 3 and height // 3 < y < height * 2 // 3):
    a11y.fail(f'the message is centred at {x},{y}, not in the middle of the {width}x{height} screen')
a11y.press_named(box, 'push button', 'OK')
a11y.window(app, ' - Quillane', timeout=15)
print('ok')
