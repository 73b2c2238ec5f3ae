"""Help in an installed Quillane: the program runs from the prefix `make install` filled, where its help pages are
in share/quillane/help/, not beside it. Help in a dialog (the Header/Footer sheet) and in the main window open
those pages, the dialog's at its topic; the image editor's F1 and Help menu open them at its section, which the
installed pages hold."""
import os
import subprocess

import a11y
import quillane_startup

shots = os.environ.get('A11Y_SHOTS', '/tmp')
app = a11y.app('quillane', timeout=90)
home = os.environ['HOME']
log = os.path.join(home, 'browser.log')


def opened(count):
    def look():
        if not os.path.exists(log):
            return None
        with open(log) as f:
            lines = f.read().split()
        return lines if len(lines) >= count else None
    return a11y._poll(look, f'{count} address(es) opened in the browser', timeout=20)


a11y.window(app, ' - Quillane', timeout=60)
quillane_startup.answer_messages(app)
main = a11y.window(app, 'sample-2.10.qlx - Quillane')
with open(os.path.join(home, 'prefix')) as f:
    pages = 'file://' + os.path.join(f.read().strip(), 'share/quillane/help/index.html')

a11y.menu(main, 'File', 'Header/Footer', mouse=True)
sheet = a11y.window(app, 'Header/Footer')
a11y.press_named(sheet, 'push button', 'Help')
address = opened(1)[0]
a11y.shot(os.path.join(shots, 'quillane_installed_help_1_sheet.png'))
print('opened', address)
if address != pages + '#headerfooter':
    a11y.fail(f'the sheet\'s Help opened {address}, not {pages}#headerfooter')
if any('cannot be opened' in (l.name or '') for w in a11y.windows(app) for l in a11y.iter_all(w, 'label')):
    a11y.fail('a message says the help pages cannot be opened')
a11y.press_named(sheet, 'push button', 'Cancel')
a11y.no_window(app, 'Header/Footer')

a11y.key('F1')
address = opened(2)[1]
print('opened', address)
if address != pages:
    a11y.fail(f'the main window\'s Help opened {address}, not {pages}')

# The image editor's help: its own section of the pages, from F1 and from its Help menu.
with open(pages[len('file://'):], encoding='utf-8') as f:
    if 'id="imageeditor"' not in f.read():
        a11y.fail('the installed help pages have no section for the image editor')
photo = os.path.join(home, 'photo.jpg')
subprocess.run(['convert', '-size', '160x120', 'gradient:orange-navy', photo], check=True)
a11y.click(a11y.find(main, 'list item', 'photo', timeout=20))
a11y.menu(main, 'Edit', 'Edit Selected Image')
editor = a11y.window(app, 'photo.jpg[', timeout=20)
a11y.key('F1')
address = opened(3)[2]
print('opened', address)
if address != pages + '#imageeditor':
    a11y.fail(f'the image editor\'s F1 opened {address}, not {pages}#imageeditor')
a11y.menu(editor, 'Help', 'Help Content', mouse=True)
address = opened(4)[3]
a11y.shot(os.path.join(shots, 'quillane_installed_help_2_editor.png'))
print('opened', address)
if address != pages + '#imageeditor':
    a11y.fail(f'the image editor\'s Help Content opened {address}, not {pages}#imageeditor')
a11y.key('Escape')
a11y.no_window(app, 'photo.jpg[', timeout=20)
print('ok')
