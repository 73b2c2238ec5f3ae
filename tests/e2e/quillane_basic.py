"""Quillane as a new user meets it: a layout named on the command line opens in the main window, a zoom
mode is chosen from the View menu, the rulers are switched off and on, a margin dragged on the ruler is
taken back with Edit > Undo, and the program quits from the File menu."""
import os
import subprocess
import time

import pyatspi

import a11y

shots = os.environ.get('A11Y_SHOTS', '/tmp')
app = a11y.app('quillane')


def answer_messages(rounds=4):
    """Start-up may say something first (a printer it cannot find here, a tip): each message must be up
    where it can be read; it is read, kept in a screenshot and answered with its first button."""
    for n in range(rounds):
        time.sleep(1.0)
        for w in a11y.windows(app):
            title = w.name or ''
            if ' - Quillane' in title:
                continue
            texts = [l.name for l in a11y.find_all(w, 'label') if l.name]
            print('message:', title, texts)
            a11y.shot(os.path.join(shots, f'quillane_basic_0_message_{n}.png'))
            buttons = [b for b in a11y.find_all(w, 'push button') if a11y.enabled(b)]
            names = [b.name for b in buttons]
            for wanted in ('OK', 'Close', 'No'):
                if wanted in names:
                    a11y.press(buttons[names.index(wanted)])
                    break


a11y.window(app, ' - Quillane', timeout=30)
answer_messages()
main = a11y.window(app, 'sample-2.10.qlx - Quillane')
a11y.shot(os.path.join(shots, 'quillane_basic_1_started.png'))

# A zoom mode from the View menu, and its check mark.
a11y.menu(main, 'View', 'Two Pages')
item = a11y.find(a11y.find(main, 'menu bar'), None, 'Two Pages')
if not item.getState().contains(pyatspi.STATE_CHECKED):
    a11y.fail('Two Pages is not checked after choosing it')
a11y.shot(os.path.join(shots, 'quillane_basic_2_two_pages.png'))
a11y.menu(main, 'View', 'Fit Width')

# The rulers off and on again.
ruler = a11y.find(main, None, 'Horizontal ruler')
a11y.menu(main, 'View', 'Toggle Ruler')
a11y._poll(lambda: not a11y.showing(ruler), 'the ruler to hide')
a11y.shot(os.path.join(shots, 'quillane_basic_3_no_ruler.png'))
a11y.menu(main, 'View', 'Toggle Ruler')
ruler = a11y.find(main, None, 'Horizontal ruler')
a11y._poll(lambda: a11y.showing(ruler), 'the ruler to show again')

# Drag the left margin marker of the ruler 40 pixels to the right: in Fit Width the page starts 20 page
# units in and its left margin lies 10 mm (39.37 units) further, at the ruler's zoom.
# On a scaled desktop the accessibility bus speaks in the program's own (unscaled) pixels, the mouse in the
# screen's.
scale = float(os.environ.get('QT_SCALE_FACTOR') or 1)
e = ruler.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
zoom = e.width / (826.77 + 40.0)
x = int((e.x + int(20 * zoom) + int(39.37 * zoom + 0.5)) * scale)
y = int((e.y + e.height // 2) * scale)
subprocess.run(['xdotool', 'mousemove', str(x), str(y), 'mousedown', '1'], check=False)
time.sleep(0.3)
for step in range(1, 5):
    subprocess.run(['xdotool', 'mousemove', str(x + 10 * step), str(y)], check=False)
    time.sleep(0.1)
subprocess.run(['xdotool', 'mouseup', '1'], check=False)
time.sleep(0.5)
a11y.shot(os.path.join(shots, 'quillane_basic_4_margin_dragged.png'))
undo = a11y.find(a11y.find(main, 'menu bar'), None, 'Undo')
a11y._poll(lambda: a11y.enabled(undo), 'Edit > Undo to be enabled after the margin drag')
a11y.menu(main, 'Edit', 'Undo')
redo = a11y.find(a11y.find(main, 'menu bar'), None, 'Redo')
a11y._poll(lambda: a11y.enabled(redo) and not a11y.enabled(undo), 'Undo to give way to Redo')
a11y.shot(os.path.join(shots, 'quillane_basic_5_undone.png'))


# Quit; the undone change leaves nothing to save.
a11y.menu(main, 'File', 'Exit')
a11y._poll(a11y.exited, 'the program to quit')
print('ok')
