"""Editing a layout by hand as a new user does: a click on the pages, Edit > Select All, Edit > Delete
and Edit > Undo, each checked on the status bar's object count, and the Insert Text button, which places
a text box on a Manual page or says why it cannot; then the program quits from the File menu."""
import os
import re
import subprocess
import time

import pyatspi

import a11y
import quillane_startup

shots = os.environ.get('A11Y_SHOTS', '/tmp')
app = a11y.app('quillane')


def counts(main):
    """(total, selected) from the status bar's "Total:[n] Selected:[m]" pane, or None."""
    for label in a11y.iter_all(main, 'label'):
        m = re.match(r'Total:\[(\d+)\] Selected:\[(\d+)\]', label.name or '')
        if m:
            return int(m.group(1)), int(m.group(2))
    return None


a11y.window(app, ' - Quillane', timeout=30)
quillane_startup.answer_messages_until_quiet(app, 20)
main = a11y.window(app, 'sample-2.10.qlx - Quillane')
pages = a11y.find(main, None, 'Pages', exact=True)

# A click on the empty middle of the first page clears any selection.
e = pages.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
subprocess.run(['xdotool', 'mousemove', str(e.x + e.width // 4), str(e.y + e.height // 2), 'click', '1'], check=False)
time.sleep(0.5)
total, selected = a11y._poll(lambda: counts(main), 'the object count on the status bar')
if total == 0:
    a11y.fail('the sample layout shows no objects')

a11y.menu(main, 'Edit', 'Select All')
a11y._poll(lambda: counts(main) == (total, total), f'all {total} objects to be selected')
a11y.shot(os.path.join(shots, 'quillane_editing_1_all_selected.png'))

a11y.menu(main, 'Edit', 'Delete')
a11y._poll(lambda: counts(main) == (0, 0), 'the objects to be deleted')
a11y.shot(os.path.join(shots, 'quillane_editing_2_deleted.png'))

a11y.menu(main, 'Edit', 'Undo')
a11y._poll(lambda: counts(main) is not None and counts(main)[0] == total, 'Undo to bring the objects back')
a11y.shot(os.path.join(shots, 'quillane_editing_3_undone.png'))

# Insert Text from its toolbar button (its message is modal, so the button is clicked, not
# activated through the accessibility bus, which would wait for the message to close): a text box
# on a Manual page, else the message that says how to get one.
a11y.click(a11y.find(main, 'push button', 'Insert a text box on the current page'))


def inserted_or_told():
    c = counts(main)
    if c and c[0] == total + 1:
        return 'inserted'
    for w in a11y.windows(app):
        if ' - Quillane' not in (w.name or '') and any('Manual' in (l.name or '') for l in a11y.iter_all(w, 'label')):
            return w
    return None


outcome = a11y._poll(inserted_or_told, 'a text box or the Manual mode message')
a11y.shot(os.path.join(shots, 'quillane_editing_4_insert_text.png'))
if outcome == 'inserted':
    a11y.menu(main, 'Edit', 'Undo')
    a11y._poll(lambda: counts(main) is not None and counts(main)[0] == total, 'Undo to take the text box away')
else:
    a11y.press(a11y.find(outcome, 'push button', 'OK'))


# Everything was undone: nothing to save, the program ends.
a11y.menu(main, 'File', 'Exit')
a11y._poll(a11y.exited, 'the program to quit')
print('ok')
