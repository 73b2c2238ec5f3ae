"""Printing as a new user meets it: a layout named on the command line opens, Ctrl+P says that the layout's
printer is not installed here and brings up the Print dialog (this machine has no printer, so the layout goes
to a PDF file named there; once printed there, the layout keeps that printer), the file comes out with
the layout's pages (with a note on its picture, whose file is missing), printing over that file again asks
first and No keeps it, File > Page Setup shows the paper and margins of the layout, File > Document Properties
takes a title, and File > Print Setup shows the printer's paper."""
import os
import subprocess
import tempfile
import time

import a11y
import quillane_startup

shots = os.environ.get('A11Y_SHOTS', '/tmp')
app = a11y.app('quillane')


a11y.window(app, ' - Quillane', timeout=30)
quillane_startup.answer_messages(app)
main = a11y.window(app, 'sample-2.10.qlx - Quillane')

# Ctrl+P: the layout's printer is not installed here, which is said first; then the Print dialog, its title
# naming the paper.
a11y.key('ctrl+p')
gone = a11y._poll(lambda: next((w for w in a11y.windows(app)
                                if any('is not installed' in (l.name or '') for l in a11y.iter_all(w, 'label'))),
                               None),
                  "the message that the layout's printer is gone", timeout=20)
a11y.shot(os.path.join(shots, 'quillane_print_0_printer_gone.png'))
a11y.press_named(gone, 'push button', 'OK')
dlg = a11y.window(app, 'Print [Paper:')
# Removed with everything in it when the scenario ends, passed or failed.
scratch = tempfile.TemporaryDirectory(prefix='ql-print-')
out = os.path.join(scratch.name, 'layout.pdf')
a11y.set_text(a11y.find(dlg, 'text', 'File'), out)
a11y.shot(os.path.join(shots, 'quillane_print_1_dialog.png'))
a11y.press_named(dlg, 'push button', 'OK')
a11y._poll(lambda: os.path.exists(out), 'the PDF file to be written', timeout=60)
time.sleep(0.5)
info = subprocess.run(['pdfinfo', out], capture_output=True, text=True).stdout
print(info)
if 'Pages:' not in info:
    a11y.fail('the printed file is no PDF')
# The layout's picture file (photo.jpg) is not beside it: the printout used the copy kept in the layout, and
# the program says so once the job is done.
note = a11y._poll(lambda: next((w for w in a11y.windows(app)
                                if ' - Quillane' not in (w.name or '')
                                and any('photo.jpg' in (l.name or '') for l in a11y.iter_all(w, 'label'))), None),
                  'the note on the picture printed without its file', timeout=20)
a11y.shot(os.path.join(shots, 'quillane_print_2_printed.png'))
a11y.press_named(note, 'push button', 'OK')

# Printing again over that file asks first (OK is clicked as a hand does: the question is modal); No keeps the
# file and the Print dialog, which is then cancelled.
with open(out, 'rb') as f:
    printed = f.read()
a11y.key('ctrl+p')
dlg = a11y.window(app, 'Print [Paper:')
a11y.set_text(a11y.find(dlg, 'text', 'File'), out)
a11y.click(a11y.find(dlg, 'push button', 'OK', exact=True))
question = a11y._poll(lambda: next((w for w in a11y.windows(app)
                                    if any(b.name == 'No' for b in a11y.iter_all(w, 'push button'))), None),
                      'the question whether to replace the file', timeout=20)
a11y.shot(os.path.join(shots, 'quillane_print_2b_replace.png'))
a11y.press_named(question, 'push button', 'No')
dlg = a11y.window(app, 'Print [Paper:')
a11y.press_named(dlg, 'push button', 'Cancel')
a11y.no_window(app, 'Print [Paper:')
with open(out, 'rb') as f:
    if f.read() != printed:
        a11y.fail('answering No replaced the printed file')

# File > Page Setup: the paper and margins, then Cancel. The item opens a modal dialog, so it is clicked as a
# hand clicks it (an accessibility action would wait for the dialog to close).
a11y.menu(main, 'File', 'PageSetup...', mouse=True)
setup = a11y.window(app, 'Page Setup')
a11y.find(setup, None, 'Left')
a11y.shot(os.path.join(shots, 'quillane_print_3_page_setup.png'))
a11y.press_named(setup, 'push button', 'Cancel')

# File > Document Properties: a title typed in its Summary page, then OK.
a11y.menu(main, 'File', 'Document Properties...', mouse=True)
props = a11y.window(app, 'Document Properties')
a11y.set_text(a11y.find(props, 'text', 'Title'), 'Summer by the sea')
a11y.shot(os.path.join(shots, 'quillane_print_4_properties.png'))
a11y.press_named(props, 'push button', 'OK')
a11y.no_window(app, 'Document Properties')

# File > Print Setup: the printer and its paper, then Cancel.
a11y.menu(main, 'File', 'Print Setup', mouse=True)
printer = a11y.window(app, 'Print Setup')
a11y.shot(os.path.join(shots, 'quillane_print_5_print_setup.png'))
a11y.press_named(printer, 'push button', 'Cancel')
a11y.no_window(app, 'Print Setup')

# The title typed makes the layout ask whether to save it (a modal question): Exit is clicked as a hand does.
a11y.menu(main, 'File', 'Exit', mouse=True)
time.sleep(1.0)
# The answer is No.
for w in a11y.windows(app):
    if ' - Quillane' not in (w.name or ''):
        names = [b.name for b in a11y.find_all(w, 'push button')]
        if 'No' in names:
            a11y.press_named(w, 'push button', 'No')
a11y._poll(a11y.exited, 'the program to quit')
print('ok')
