"""Quillane's browser as a new user meets it: pictures that arrive in the browsed folder show as thumbnails; a right
click on one opens the list's menu, whose Rotate Right turns it; Image > Email to... hands another to the mail
program (a recording xdg-email); F2 renames a picture on disk; Shift+Delete moves one to the desktop's trash;
File > Acquire opens the Acquire wizard; the program quits from the File menu."""
import os
import struct
import subprocess
import zlib

import a11y
import quillane_startup

shots = os.environ.get('A11Y_SHOTS', '/tmp')
home = os.environ['HOME']
app = a11y.app('quillane')


def shot(name):
    a11y.shot(os.path.join(shots, f'quillane_browser_{name}.png'))


def write_png(path, w, h, rgb):
    """A plain w x h picture of one colour."""
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    rows = b''.join(b'\0' + bytes(rgb) * w for _ in range(h))
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))


main = a11y.window(app, ' - Quillane', timeout=30)
quillane_startup.answer_messages(app)
quillane_startup.skip_wizard(app)

# The browser shows the home folder of this fresh profile: pictures put there show up.
write_png(os.path.join(home, 'beach.png'), 160, 120, (40, 120, 200))
write_png(os.path.join(home, 'hill.png'), 120, 160, (60, 160, 60))
beach = a11y.find(main, 'list item', 'beach.png', exact=True, timeout=20)
hill = a11y.find(main, 'list item', 'hill.png', exact=True)
shot('1_pictures')

# A right click on a picture: the list's own menu; Rotate Right turns the thumbnail.
a11y.click(beach)
a11y.click(beach, button=3)
menu = a11y._poll(lambda: next((m for m in a11y.iter_all(app, None, 'Right')
                                if (m.name or '').replace('&', '').startswith('Rotate Right')), None),
                  'the Rotate Right item of the list menu', 10)
shot('2_context_menu')
a11y.press(menu)
a11y.key('Escape')  # an item invoked through the accessibility bus leaves its menu open
shot('3_turned')

# Image > Email to... sends the selected picture through xdg-email.
a11y.click(hill)
a11y.menu(main, 'Image', 'Email to...')
log = os.path.join(home, 'xdg-email.log')
a11y._poll(lambda: os.path.exists(log) and 'hill.png' in open(log).read(), 'xdg-email to get the picture')
args = open(log).read().split('\n--\n')
if os.path.join(home, 'hill.png') not in args or '--attach' not in args:
    a11y.fail(f'xdg-email got {args!r}')

# F2 renames the selected picture on disk.
a11y.click(hill)
a11y.key('F2')
a11y.key('ctrl+a')
subprocess.run(['xdotool', 'type', '--delay', '30', 'hill top.png'], check=False)
a11y.key('Return')
a11y._poll(lambda: os.path.exists(os.path.join(home, 'hill top.png')), 'the picture to be renamed')
if os.path.exists(os.path.join(home, 'hill.png')):
    a11y.fail('the old name is still there')
shot('4_renamed')

# Shift+Delete moves the selected picture to the desktop's trash.
beach = a11y.find(main, 'list item', 'beach.png', exact=True)
a11y.click(beach)
a11y.key('shift+Delete')
trashed = os.path.join(home, '.local', 'share', 'Trash', 'files', 'beach.png')
a11y._poll(lambda: os.path.exists(trashed), 'the picture to reach the trash')
shot('5_trashed')

# Alt+A (File > Acquire...) opens the wizard, although the Arrange menu has the same mnemonic; Cancel leaves it.
a11y.key('alt+a')
wizard = a11y._poll(lambda: next((w for w in a11y.windows(app) if a11y.has(w, 'radio button', 'Camera')), None),
                    'the Acquire wizard')
shot('6_acquire_wizard')
a11y.press_named(wizard, 'push button', 'Cancel')


a11y.menu(main, 'File', 'Exit')
a11y._poll(a11y.exited, 'the program to quit')
print('ok')
