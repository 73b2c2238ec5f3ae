"""The image editor as a new user meets it: a photo appears in the browsed folder, is selected and opened
with Edit > Edit Selected Image; in the editor it is turned to 256 greys from the Adjust menu, the change is
undone and redone from the Edit menu; Ctrl+S proposes a copy beside the photo, which is saved while the photo
keeps its bytes; File > Apply hands the edit back to the thumbnail; the program quits."""
import os
import subprocess

import a11y
import quillane_startup

shots = os.environ.get('A11Y_SHOTS', '/tmp')
app = a11y.app('quillane')


main = a11y.window(app, ' - Quillane', timeout=30)
quillane_startup.answer_messages(app)
quillane_startup.skip_wizard(app)

# A photo arrives in the folder the browser shows (the fresh home folder).
photo = os.path.join(os.environ['HOME'], 'photo.jpg')
subprocess.run(['convert', '-size', '480x320', 'gradient:orange-navy', photo], check=True)
item = a11y.find(main, 'list item', 'photo', timeout=20)
a11y.click(item)
a11y.shot(os.path.join(shots, 'quillane_editor_1_selected.png'))

a11y.menu(main, 'Edit', 'Edit Selected Image')
editor = a11y.window(app, 'photo.jpg[', timeout=20)
a11y.shot(os.path.join(shots, 'quillane_editor_2_open.png'))

a11y.menu(editor, 'Adjust', '256 Grays')
undo = a11y.find(a11y.find(editor, 'menu bar'), None, 'Undo')
a11y._poll(lambda: a11y.enabled(undo), 'Edit > Undo to be enabled after 256 Grays')
a11y.shot(os.path.join(shots, 'quillane_editor_3_grey.png'))
a11y.menu(editor, 'Edit', 'Undo')
redo = a11y.find(a11y.find(editor, 'menu bar'), None, 'Redo')
a11y._poll(lambda: a11y.enabled(redo), 'Edit > Redo to be enabled after Undo')
a11y.menu(editor, 'Edit', 'Redo')

# Export: the proposed name is a copy beside the photo, never the photo itself.
with open(photo, 'rb') as f:
    original = f.read()
a11y.key('ctrl+s')
save = a11y.wait_window(app, 'Save as image file', timeout=20)
name = a11y.find(save, 'text', 'File name', exact=True)
a11y._poll(lambda: a11y.text_of(name).endswith('photo-edited.jpg'), 'the proposed name photo-edited.jpg')
a11y.shot(os.path.join(shots, 'quillane_editor_4_export.png'))
a11y.key('Return')
copy = os.path.join(os.environ['HOME'], 'photo-edited.jpg')
a11y._poll(lambda: os.path.exists(copy) and os.path.getsize(copy) > 0, 'the exported copy to be written')
with open(photo, 'rb') as f:
    if f.read() != original:
        a11y.fail('the export changed the photo being edited')

a11y.menu(editor, 'File', 'Apply')
a11y.no_window(app, 'photo.jpg[', timeout=20)
a11y.shot(os.path.join(shots, 'quillane_editor_5_applied.png'))


a11y.menu(main, 'File', 'Exit')
a11y._poll(a11y.exited, 'the program to quit')
print('ok')
