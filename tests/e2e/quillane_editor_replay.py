"""Saved edits survive a stopped replay: a large photo is put on the page and edited with six commands of the
editor's Filter and Adjust menus, applied and saved in a layout. Opened in the editor again, the picture
replays its six edits; the user stops that with the Stop button of the status bar, then chooses File > Apply
and saves the layout again. qlxdump reads back the picture's records: all six edits, in their order."""
import json
import os
import subprocess
import tempfile
import time

import pyatspi

import a11y
import quillane_startup

shots = os.environ.get('A11Y_SHOTS', '/tmp')
qlxdump = os.path.join(os.environ.get('QL_BUILD_DIR', 'build'), 'tools', 'qlxdump')
app = a11y.app('quillane')
EDITS = [('Filter', 'Erode'), ('Filter', 'Dilate'), ('Adjust', '256 Grays'),
         ('Filter', 'Erode'), ('Filter', 'Dilate'), ('Adjust', '24 Bits True Color')]
CODES = [14, 15, 7, 14, 15, 11]


def records(path):
    out = subprocess.run([qlxdump, path], capture_output=True, text=True, check=True).stdout
    pictures = [o for o in json.loads(out)['objects'] if o['class'] == 'CDrawImage']
    if len(pictures) != 1:
        a11y.fail(f'the layout should hold the one picture: {len(pictures)}')
    return [e[0] for e in pictures[0]['edits']]


def stop_button(editor):
    """The Stop button showing in the editor's status bar. It is asked for again and again while an operation
    runs, so it is looked for in the status bar alone, not among the hundreds of the menus and tool bars; the
    whole window is searched when the bar is not found."""
    bar = next((c for c in a11y.children(editor) if c.getRoleName() == 'status bar'), None) or editor
    return next((b for b in a11y.iter_all(bar, 'push button', 'Stop', exact=True) if a11y.showing(b)), None)


def idle(editor):
    a11y._poll(lambda: stop_button(editor) is None, 'the editor to finish its operation', 120)
    time.sleep(0.3)


def editor_closed(timeout):
    """The editor gone for good: the main window listed without it on three looks in a row (a busy program may
    answer a look with no windows at all)."""
    seen = []

    def look():
        names = [w.name or '' for w in a11y.windows(app)]
        seen.append(any(' - Quillane' in n for n in names) and not any('photo.jpg[' in n for n in names))
        return len(seen) >= 3 and all(seen[-3:])
    a11y._poll(look, 'the editor to close', timeout)


def save_as(main, path):
    a11y.menu(main, 'File', 'Save As...', mouse=True)
    dlg = a11y.wait_window(app, 'Save', timeout=60)
    a11y.set_text(a11y.find(dlg, 'text', 'File name'), path)
    a11y.key('Return')
    a11y._poll(lambda: os.path.exists(path) and os.path.getsize(path) > 0, f'the layout {path} to be saved')
    time.sleep(1.0)


def open_editor(main):
    """The page picture in the editor: the page takes the focus, Select All, Edit > Edit Selected Image."""
    pages = a11y.find(main, None, 'Pages', exact=True)
    e = pages.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(['xdotool', 'mousemove', str(e.x + 5), str(e.y + 5), 'click', '1'], check=False)
    time.sleep(0.5)
    a11y.menu(main, 'Edit', 'Select All')
    a11y.menu(main, 'Edit', 'Edit Selected Image')
    return a11y.window(app, 'photo.jpg[', timeout=30)


main = a11y.window(app, ' - Quillane', timeout=30)
quillane_startup.answer_messages(app)
quillane_startup.skip_wizard(app)

# A photo of 40 megapixels in the browsed folder, put on the page. The gradient runs from top to bottom, so
# one column of it widened is the same picture (byte for byte) at a third of ImageMagick's processor time.
photo = os.path.join(os.environ['HOME'], 'photo.jpg')
subprocess.run(['convert', '-size', '1x5480', 'gradient:orange-navy', '-scale', '7300x5480!', '-quality', '85', photo],
               check=True)
item = a11y.find(main, 'list item', 'photo', timeout=30)
a11y.click(item)
a11y.menu(main, 'Image', 'Add Image(s) to Page', mouse=True)
# A new layout asks how its page is arranged first: the proposed contact sheet.
arrange = a11y.window(app, 'Arrange', timeout=20)
a11y.press_named(arrange, 'push button', 'OK')
a11y.no_window(app, 'Arrange', timeout=20)
time.sleep(2.0)

editor = open_editor(main)
idle(editor)
for menu_name, entry in EDITS:
    a11y.menu(editor, menu_name, entry, mouse=True)
    idle(editor)
a11y.shot(os.path.join(shots, 'quillane_editor_replay_1_edited.png'))
a11y.menu(editor, 'File', 'Apply', mouse=True)
editor_closed(60)
# Removed with everything in it when the scenario ends, passed or failed.
scratch = tempfile.TemporaryDirectory()
folder = scratch.name
first = os.path.join(folder, 'edited.qlx')
save_as(main, first)
if records(first) != [0] + CODES:
    a11y.fail(f'the first save should hold the six edits: {records(first)}')

# Again in the editor: the replay of the six edits is stopped at once.
editor = open_editor(main)
stop = a11y._poll(lambda: stop_button(editor), 'the Stop button while the saved edits replay', 30)
a11y.press(stop)
a11y._poll(lambda: a11y.has(editor, None, 'Redo replays the remaining saved edits'),
           'the status bar to say the replay stopped', 30)
a11y.shot(os.path.join(shots, 'quillane_editor_replay_2_stopped.png'))
idle(editor)
a11y.menu(editor, 'File', 'Apply', mouse=True)
# Apply replays the rest before it hands the picture back.
editor_closed(120)
a11y.shot(os.path.join(shots, 'quillane_editor_replay_3_applied.png'))
second = os.path.join(folder, 'applied.qlx')
save_as(main, second)
if records(second) != [0] + CODES:
    a11y.fail(f'Apply after a stopped replay lost saved edits: {records(second)}')

# Just saved: the program quits without a question.
a11y.menu(main, 'File', 'Exit')
a11y._poll(a11y.exited, 'the program to quit')
print('ok')
