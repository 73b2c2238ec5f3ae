"""Dragging on the pages with the mouse, as a user does, on a layout with two pictures on a Manual page 1 and
four in a 2 x 2 Contact Sheet on page 2: a move, a resize by a corner handle, a rubber band around both
pictures, a Ctrl-drag that copies them, and on the contact sheet a picture dragged forward onto the last one
and back onto the first. The layout is saved under a new name and the file is read back with qlxdump: the
copies are pictures with their pictures, and the cells hold the pictures in the order the drags gave."""
import json
import os
import re
import subprocess
import tempfile
import time

import pyatspi

import a11y
import quillane_startup

shots = os.environ.get('A11Y_SHOTS', '/tmp')
qlxdump = os.path.join(os.environ.get('QL_BUILD_DIR', 'build'), 'tools', 'qlxdump')
fixture = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'drag-pages.qlx')
MM = 0.254  # millimetres per page unit
app = a11y.app('quillane')


def dump(path):
    out = subprocess.run([qlxdump, path], capture_output=True, text=True, check=True).stdout
    return json.loads(out)


def label(main, pattern):
    for l in a11y.iter_all(main, 'label'):
        m = re.match(pattern, l.name or '')
        if m:
            return m
    return None


def xdo(*args):
    subprocess.run(['xdotool', *[str(a) for a in args]], check=True)


def hover(x, y):
    """The page point (mm) and page number that the status bar gives for a screen point."""
    xdo('mousemove', x, y)
    time.sleep(0.15)
    xdo('mousemove', x + 1, y)

    def read():
        m = label(main, r'\(([-\d.]+),([-\d.]+)\) mm \((\d+)/\d+\)')
        return m and (float(m.group(1)), float(m.group(2)), int(m.group(3)))
    return a11y._poll(read, f'the cursor position for ({x},{y})')


def drag(x0, y0, x1, y1, ctrl=False):
    if ctrl:
        xdo('keydown', 'ctrl')
    xdo('mousemove', x0, y0, 'mousedown', 1)
    for i in range(1, 9):
        xdo('mousemove', x0 + (x1 - x0) * i // 8, y0 + (y1 - y0) * i // 8)
        time.sleep(0.03)
    xdo('mouseup', 1)
    if ctrl:
        xdo('keyup', 'ctrl')
    time.sleep(0.4)


def counts():
    m = label(main, r'Total:\[(\d+)\] Selected:\[(\d+)\]')
    return m and (int(m.group(1)), int(m.group(2)))


a11y.window(app, ' - Quillane', timeout=30)
quillane_startup.answer_messages_until_quiet(app, 20)
main = a11y.window(app, 'drag-pages.qlx - Quillane')
a11y.menu(main, 'View', 'Two Pages')
time.sleep(1)
pages = a11y.find(main, None, 'Pages', exact=True)
e = pages.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)

# Where each page lies on the screen: two points of each, read back from the status bar.
scale, origin = None, {}
for px, page in ((e.x + e.width // 4, 1), (e.x + 3 * e.width // 4, 2)):
    y0, y1 = e.y + e.height // 3, e.y + 2 * e.height // 3
    a, b = hover(px - 40, y0), hover(px + 40, y1)
    if a[2] != page or b[2] != page:
        a11y.fail(f'page {page} is not where Two Pages shows it: {a} {b}')
    scale = 80 / ((b[0] - a[0]) / MM)  # pixels per page unit
    origin[page] = (px - 40 - scale * a[0] / MM, y0 - scale * a[1] / MM)


def screen(page, ux, uy):
    return int(round(origin[page][0] + scale * ux)), int(round(origin[page][1] + scale * uy))


def centre(obj):
    l, t, r, b = obj['rect']
    return screen(obj['page'], (l + r) / 2, (t + b) / 2)


start = dump(fixture)['objects']
a, b = start[0], start[1]
sheet = [o for o in start if o['page'] == 2]
a11y.shot(os.path.join(shots, 'quillane_drag_1_opened.png'))

# Move: picture A by 100 x 60 page units.
x, y = centre(a)
drag(x, y, x + int(scale * 100), y + int(scale * 60))
# Resize: B selected by a click, its bottom-right handle dragged out by 80 x 40 units.
xdo('mousemove', *centre(b), 'click', 1)
time.sleep(0.3)
hx, hy = screen(1, b['rect'][2], b['rect'][3])
drag(hx, hy, hx + int(scale * 80), hy + int(scale * 40))
a11y.shot(os.path.join(shots, 'quillane_drag_2_moved_resized.png'))

# A rubber band from the empty top-left of page 1 around both pictures.
bx, by = screen(1, 20, 60)
ex, ey = screen(1, 800, 520)
drag(bx, by, ex, ey)
a11y._poll(lambda: counts() == (6, 2), 'the rubber band to select both pictures')
# Ctrl-drag: copies of both, 400 units lower.
x, y = screen(1, (a['rect'][0] + a['rect'][2]) / 2 + 100, (a['rect'][1] + a['rect'][3]) / 2 + 60)
drag(x, y, x, y + int(scale * 400), ctrl=True)
a11y._poll(lambda: counts() == (8, 2), 'the Ctrl-drag to add two copies')
a11y.shot(os.path.join(shots, 'quillane_drag_3_copied.png'))

# The contact sheet: the first picture onto the last goes just before it, then the last onto the first.
drag(*centre(sheet[0]), *centre(sheet[3]))
time.sleep(0.5)
drag(*centre(sheet[3]), *centre(sheet[0]))
time.sleep(0.5)
a11y.shot(os.path.join(shots, 'quillane_drag_4_reordered.png'))

# Saved under a new name.
# Removed with everything in it when the scenario ends, passed or failed.
scratch = tempfile.TemporaryDirectory()
saved = os.path.join(scratch.name, 'dragged.qlx')
a11y.menu(main, 'File', 'Save As...', mouse=True)
dlg = a11y.wait_window(app, 'Save')
a11y.set_text(a11y.find(dlg, 'text', 'File name'), saved)
a11y.key('Return')
a11y._poll(lambda: os.path.exists(saved), 'the layout to be saved')
time.sleep(0.5)

objects = dump(saved)['objects']
first = [o for o in objects if o['page'] == 1]
if len(first) != 4 or any(o['class'] != 'CDrawImage' for o in first):
    a11y.fail(f'page 1 should hold the two pictures and their two copies: {[o["class"] for o in first]}')
moved, resized = first[0]['rect'], first[1]['rect']
want = [a['rect'][0] + 100, a['rect'][1] + 60]
if abs(moved[0] - want[0]) > 6 or abs(moved[1] - want[1]) > 6:
    a11y.fail(f'the moved picture is at {moved}, not near {want}')
if abs(resized[2] - (b['rect'][2] + 80)) > 6 or abs(resized[3] - (b['rect'][3] + 40)) > 6 or abs(resized[0] - b['rect'][0]) > 2:
    a11y.fail(f'the resized picture is {resized}, from {b["rect"]} by 80 x 40')
for copy, source in ((first[2], first[0]), (first[3], first[1])):
    if copy['image']['width'] != source['image']['width'] or copy.get('path') != source.get('path'):
        a11y.fail(f'a copy does not show its picture: {copy.get("path")} {copy["image"]}')
    if abs(copy['rect'][1] - source['rect'][1] - 400) > 6:
        a11y.fail(f'a copy is at {copy["rect"]}, not 400 units below {source["rect"]}')
order = [o['image']['width'] for o in objects if o['page'] == 2]
ids = [s['image']['width'] for s in sheet]
want = [ids[3], ids[1], ids[2], ids[0]]  # P1 before P4: P2 P3 P1 P4; then P4 before P2: P4 P2 P3 P1
if order != want:
    a11y.fail(f'the contact sheet holds {order}, not {want}')

a11y.menu(main, 'File', 'Exit')
a11y._poll(a11y.exited, 'the program to quit')
print('ok')
