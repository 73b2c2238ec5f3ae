"""File > Open as a user meets it with a layout whose name is not valid UTF-8 (a name from an old disk or another
system): the dialog lists it readably, Enter opens that very file, and the recent files keep its bytes."""
import os
import shutil
import time

import a11y
import quillane_startup

shots = os.environ.get('A11Y_SHOTS', '/tmp')
home = os.environ['HOME']
app = a11y.app('quillane')
sample = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'fuzz', 'corpus', 'fuzz_layout_reader',
                      'sample-2.10.qlx')
# The name's bytes as the folder holds them: 0xE9 alone is no UTF-8.
shutil.copyfile(sample, os.fsencode(home) + b'/caf\xe9.qlx')
shown = 'caf\ufffd.qlx'

main = a11y.window(app, ' - Quillane', timeout=30)
quillane_startup.answer_messages(app)
quillane_startup.skip_wizard(app)

a11y.menu(main, 'File', 'Open...', mouse=True)
dlg = a11y.wait_window(app, 'Open')
name = a11y.find(dlg, 'text', 'File name')
a11y.click(name)
a11y.set_text(name, home)
a11y.key('Return')  # a folder typed in is listed
item = a11y.find(dlg, 'list item', shown, exact=True, timeout=10)
a11y.shot(os.path.join(shots, 'quillane_open_bytes_1_listed.png'))
a11y.click(item)
a11y.key('Return')
a11y.no_window(app, 'Open', timeout=10)
quillane_startup.answer_messages_until_quiet(app, 20)
main = a11y.window(app, '.qlx - Quillane')
if not main.name.startswith('caf'):
    a11y.fail(f'the layout opened is {main.name!r}')
a11y.shot(os.path.join(shots, 'quillane_open_bytes_2_opened.png'))

a11y.menu(main, 'File', 'Exit', mouse=True)
# A layout this machine had to adjust (its printer) may ask to be saved: it is not.
end = time.time() + 15
while not a11y.exited() and time.time() < end:
    try:
        for w in a11y.windows(app):
            buttons = {b.name: b for b in a11y.find_all(w, 'push button') if a11y.enabled(b)}
            if 'No' in buttons:
                a11y.press(buttons['No'])
    except Exception:
        pass
    time.sleep(0.3)
a11y._poll(a11y.exited, 'the program to quit')
conf = open(os.path.join(home, '.config', 'Brenmoor', 'Quillane.conf'), encoding='utf-8').read()
if 'caf%E9.qlx' not in conf and 'caf%25E9.qlx' not in conf:
    a11y.fail('the recent files do not keep the name\'s bytes:\n' + conf)
print('ok')
