"""A new layout as a first-time user meets it: the start-up wizard asks for the page layout (a 2 x 2 contact sheet is
chosen), then Add Images opens on the Pictures folder (the browser shows a folder the user never chose), the user
picks it and chooses every picture; they land on the page and the
browser shows them selected. Image > Add Image(s) to Page adds them once more, Page > No Space takes the gaps out of
the grid, and the program quits without saving."""
import os
import subprocess

import a11y
import quillane_startup

shots = os.environ.get('A11Y_SHOTS', '/tmp')
app = a11y.app('quillane')


def shot(name):
    a11y.shot(os.path.join(shots, f'quillane_wizard_{name}.png'))


def answer(text, button):
    """The message that says `text` is answered with `button`."""
    box = a11y._poll(lambda: next((w for w in a11y.windows(app) if a11y.has(w, 'label', text)), None),
                     f'a message saying {text!r}', timeout=10)
    a11y.press_named(box, 'push button', button)


main = a11y.window(app, ' - Quillane', timeout=30)
# The pictures wait in the Pictures folder of this fresh profile.
pics = os.path.join(os.environ['HOME'], 'Pictures')
os.makedirs(pics, exist_ok=True)
for i, colour in enumerate(('orange', 'navy', 'seagreen')):
    subprocess.run(['convert', '-size', '320x240', f'xc:{colour}', os.path.join(pics, f'Photo000{i}.png')],
                   check=True)
quillane_startup.answer_messages(app)

# Step one: the page layout.
layout = a11y.window(app, 'Arrange', timeout=30)
a11y.press_named(layout, 'radio button', 'Contact Sheet')
for name in ('Rows', 'Cols'):
    a11y.find(layout, 'spin button', name).queryValue().currentValue = 2.0
shot('1_layout')
a11y.press_named(layout, 'push button', 'OK')

# Step two: the pictures, all of them.
add = a11y.window(app, 'Add Images', timeout=15)
a11y.click(a11y.find(add, None, 'Pictures', exact=True, timeout=15))
a11y.find(add, 'list item', 'Photo0002', timeout=20)
a11y.press_named(add, 'push button', 'Select All Images')
a11y.press_named(add, 'push button', 'Add')
a11y.find(add, 'list item', 'Photo0000', index=1, timeout=10)
shot('2_add_images')
a11y.press_named(add, 'push button', 'OK')
a11y.no_window(app, 'Add Images', timeout=15)

# They come onto the page once the browser has loaded them; the change can be undone.
undo = a11y.find(a11y.find(main, 'menu bar'), None, 'Undo')
a11y._poll(lambda: a11y.enabled(undo), 'the chosen pictures on the page (Edit > Undo enabled)', timeout=20)
shot('3_placed')

# The browser keeps them selected: Image > Add Image(s) to Page puts them on the page again.
a11y.menu(main, 'Image', 'Add Image(s) to Page')
shot('4_added_again')
a11y.menu(main, 'Page', 'No Space', mouse=True)
answer('Do changes apply for all pages?', 'Yes')
shot('5_no_space')

a11y.menu(main, 'File', 'Exit', mouse=True)
answer('Save changes to', 'No')
a11y._poll(a11y.exited, 'the program to quit')
print('ok')
