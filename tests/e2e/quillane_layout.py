"""Pages and layouts as a new user meets them: a layout named on the command line opens, Ctrl+Ins opens the
Layout dialog, a 2 x 2 contact sheet is chosen in it and a page inserted, Go to Page (Ctrl+G) refuses a page
that is not there and scrolls to one that is, Delete Page (Ctrl+Del) asks and removes it, Edit > Undo gives it
back, and the program quits without saving."""
import os
import time

import a11y
import quillane_startup

shots = os.environ.get('A11Y_SHOTS', '/tmp')
app = a11y.app('quillane')


a11y.window(app, ' - Quillane', timeout=30)
quillane_startup.answer_messages(app)
main = a11y.window(app, 'sample-2.10.qlx - Quillane')
undo = a11y.find(a11y.find(main, 'menu bar'), None, 'Undo')

# Insert Page: the Layout dialog, its preset list and OK.
a11y.key('ctrl+Insert')
dlg = a11y.window(app, 'Arrange(Insert Page)', timeout=10)
a11y.shot(os.path.join(shots, 'quillane_layout_1_dialog.png'))
a11y.press_named(dlg, 'radio button', 'Contact Sheet')
for name in ('Rows', 'Cols'):
    a11y.find(dlg, 'spin button', name).queryValue().currentValue = 2.0
time.sleep(0.5)
a11y.shot(os.path.join(shots, 'quillane_layout_2_grid.png'))
a11y.press_named(dlg, 'push button', 'OK')
a11y.no_window(app, 'Arrange(Insert Page)', timeout=10)
a11y._poll(lambda: a11y.enabled(undo), 'Edit > Undo after Insert Page')
a11y.shot(os.path.join(shots, 'quillane_layout_3_inserted.png'))

# Go to Page: a page that is not there is refused with a message, then page 2.
a11y.key('ctrl+g')
find = a11y.window(app, 'Find page', timeout=10)
a11y.set_text(a11y.find(find, None, 'Page number'), '99')
a11y.press_named(find, 'push button', 'OK')
time.sleep(1.0)
refused = [w for w in a11y.windows(app) if a11y.has(w, 'label', 'Page Number must be between')]
if not refused:
    a11y.fail('Go to Page did not refuse page 99')
a11y.shot(os.path.join(shots, 'quillane_layout_4_refused.png'))
a11y.press_named(refused[0], 'push button', 'OK')
a11y.set_text(a11y.find(find, None, 'Page number'), '2')
a11y.press_named(find, 'push button', 'OK')
a11y.no_window(app, 'Find page', timeout=10)

# Delete Page asks first; Undo gives the page back.
a11y.key('ctrl+Delete')
time.sleep(1.0)
asked = [w for w in a11y.windows(app) if a11y.has(w, 'label', 'Are you sure to delete current page?')]
if not asked:
    a11y.fail('Delete Page did not ask')
a11y.press_named(asked[0], 'push button', 'Yes')
time.sleep(0.5)
a11y.shot(os.path.join(shots, 'quillane_layout_5_deleted.png'))
a11y.menu(main, 'Edit', 'Undo')
a11y.menu(main, 'Edit', 'Undo')
a11y._poll(lambda: not a11y.enabled(undo), 'every change to be undone')


a11y.menu(main, 'File', 'Exit')
a11y._poll(a11y.exited, 'the program to quit')
print('ok')
