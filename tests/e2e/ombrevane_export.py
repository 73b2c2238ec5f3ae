"""Ombrevane as a user exports a folder: pick the folder in the tree, Add All, design the text on Batch Settings
with a font and colour chosen in the font dialog, Export to a chosen folder, Start, watch the progress window,
Cancel after a few pictures, and read the closing message against the files written. Then export once more
into the photos' own folder under their own names: no original may change."""
import hashlib, os, re, shutil, subprocess, time
import a11y

COUNT = 500  # enough that the run is still going when Cancel comes, on eight idle processors too
t0 = time.time()


def step(what):
    print(f'{time.time() - t0:6.1f}s {what}', flush=True)


home = os.environ['HOME']
photos = os.path.join(home, 'photos')
out = os.path.join(home, 'exported')
shots = os.environ.get('A11Y_SHOTS', '/tmp')
os.makedirs(photos)
os.makedirs(out)
first = os.path.join(photos, 'IMG_0000.jpg')
subprocess.run(['convert', '-size', '2400x1600', 'gradient:#f4f4f4-#b0b8c8', '-quality', '92', first], check=True)
for i in range(1, COUNT):
    shutil.copy(first, os.path.join(photos, f'IMG_{i:04d}.jpg'))

step('photos made')
def quick(root, role, name, timeout=None):
    """The first element of ROLE named NAME, breadth first, without walking long lists (the two hundred
    thumbnails and rows): each question to the program is a round trip."""
    def look():
        queue = [root]
        while queue:
            node = queue.pop(0)
            text = node.name or ''
            if role in (None, node.getRoleName()) and (name(text) if callable(name) else text == name):
                return node
            if node.childCount <= 150:
                queue.extend(a11y.children(node))
    return a11y._poll(look, f'{role} named {name!r}' if not callable(name) else f'the {role} asked for', timeout)


def press(root, role, name):
    a11y._poll(lambda: a11y.enabled(quick(root, role, name)), f'{role} {name!r} enabled')
    a11y.press(quick(root, role, name))


app = a11y.app()
main = a11y.window(app, 'Ombrevane')

# The folder: "Home Folder" opened in the tree, then its "photos".
a11y.click(quick(main, None, 'Home Folder'))
a11y.key('Right')
a11y.click(quick(main, None, 'photos'))
quick(main, 'label', f'Total:[{COUNT}] Images', timeout=60)
press(main, 'push button', 'Add All')
quick(main, 'label', f'Selected:[{COUNT}] Images')

step('folder listed and added')
# The design: a text object, its words, and a font and colour from the font dialog.
press(main, 'page tab', 'Batch Settings')
press(main, 'push button', 'Add Text')
a11y.set_text(quick(main, 'text', 'Watermark text'), 'SAMPLE')
press(main, 'push button', 'Font')
font = a11y.wait_window(app, 'Font')
# One walk over the dialog (its face list is long): the three fields, the colour list and OK.
controls = {}
for node, _ in a11y.walk(font):
    controls.setdefault((node.getRoleName(), node.name), node)
fields = [controls.get(('text', name)) for name in ('Font', 'Font style', 'Size')]
colour = next((node for (role, _), node in controls.items() if role == 'combo box'), None)
ok = controls.get(('push button', 'OK'))
if None in fields or colour is None or ok is None:
    a11y.dump(font)
    a11y.fail('the font dialog lacks a named field, its colour list or OK')
for field, value in zip(fields, ('Liberation Serif', 'Bold', '40')):  # 40 points fill the text's box
    a11y.set_text(field, value)
a11y.press(colour)
a11y.click(a11y.find(colour, 'list item', 'Red', exact=True))
if colour.name != 'Red':
    a11y.fail(f'the colour list shows {colour.name!r}')
a11y.shot(os.path.join(shots, 'ombrevane_font_dialog.png'))
a11y.press(ok)
a11y.no_window(app, 'Font')
time.sleep(0.5)
a11y.shot(os.path.join(shots, 'ombrevane_design.png'))

step('design done')
# The export: a chosen folder, then Start.
press(main, 'push button', 'Export')
opts = a11y.wait_window(app, 'Export option')
a11y.press_named(opts, 'radio button', 'Specify folder')
a11y.press_named(opts, 'push button', 'Select Folder')
chooser = a11y.wait_window(app, 'Select export folder')
a11y.set_text(a11y.find(chooser, 'text', 'Folder', exact=True), out)
a11y.press_named(chooser, 'push button', 'Choose')
a11y.no_window(app, 'Select export folder')
a11y.press_named(opts, 'push button', 'Start')

step('export started')
# The progress window over the main dialog, then Cancel after a few pictures. The accessibility bus is
# served between pictures only, so the button is found once and then clicked as a hand would click it.
progress = a11y.wait_window(app, 'Export Progress')
cancel = a11y.find(progress, 'push button', 'Cancel', exact=True)
e = cancel.queryComponent().getExtents(a11y.pyatspi.DESKTOP_COORDS)
deadline = time.time() + 60
while len([f for f in os.listdir(out) if f.endswith('.jpg')]) < 3 and time.time() < deadline:
    time.sleep(0.02)
a11y.shot(os.path.join(shots, 'ombrevane_export_progress.png'))
subprocess.run(['xdotool', 'mousemove', str(e.x + e.width // 2), str(e.y + e.height // 2), 'click', '1'], check=False)

step('cancel clicked')
# The closing message counts the files written.
label = quick(app, 'label', lambda text: ' saved to [' in text, timeout=60)
text = label.name
# A cancelled run says so first, then counts the files written.
m = re.fullmatch(r'The export was cancelled\.\r?\n(\d+) files? saved to \[(.*)\]!', text)
if not m:
    a11y.fail(f'closing message {text!r}')
if any('Export Progress' in (w.name or '') for w in a11y.windows(app)):
    a11y.fail('the progress window stays up under the closing message')
said = int(m.group(1))
written = sorted(f for f in os.listdir(out) if f.lower().endswith('.jpg'))
print(f'message: {text!r}; files: {len(written)}')
if said != len(written):
    a11y.fail(f'the message says {said}, the folder holds {len(written)}')
if not 0 < said < COUNT:
    a11y.fail(f'Cancel did not stop the run: {said} of {COUNT} written')
if os.path.normpath(m.group(2)) != os.path.normpath(out):
    a11y.fail(f'the message names {m.group(2)!r}, not {out!r}')
a11y.shot(os.path.join(shots, 'ombrevane_export_closing.png'))
a11y.press_named(app, 'push button', 'OK')

step('closing message read')
# An exported picture carries the text in red over the grey photo.
sample = os.path.join(out, written[0])
# The text sits in the upper left quarter, where the design put it.
ppm = subprocess.run(['convert', sample, '-crop', '1200x800+0+0', '-depth', '8', 'rgb:-'], capture_output=True,
                     check=True).stdout
red = sum(1 for r, g, b in zip(ppm[0::3], ppm[1::3], ppm[2::3]) if r > g + 60 and r > b + 60)
print(f'red pixels in {written[0]}: {red}')
if red < 500:
    a11y.fail(f'the exported picture shows no red text ({red} red pixels)')
subprocess.run(['convert', sample, '-crop', '1000x400+0+0', os.path.join(shots, 'ombrevane_exported.png')], check=False)

step('exported picture checked')
# Once more into the photos' own folder under their own names and format: every output would be an
# original, so each is refused before anything is written, without a question, and the message says so.
def digests():
    return {f: hashlib.sha256(open(os.path.join(photos, f), 'rb').read()).hexdigest() for f in os.listdir(photos)}


before = digests()
a11y.press_named(opts, 'radio button', 'Remain original folder(No recommendation)')
a11y.press_named(opts, 'radio button', 'Remain original filename')
a11y.press_named(opts, 'push button', 'Start')
label = quick(app, 'label', lambda text: ' saved to [' in text, timeout=60)
text = label.name
print(f'message: {text[:160]!r}')
if any('already exists' in (w.name or '') for w in a11y.windows(app)):
    a11y.fail('asked to overwrite an original')
if not text.startswith('0 files saved to [') or 'the original photos are never replaced' not in text:
    a11y.fail(f'closing message {text!r}')
a11y.shot(os.path.join(shots, 'ombrevane_export_originals.png'))
a11y.press_named(app, 'push button', 'OK')
after = digests()
if after != before:
    changed = sorted(f for f in set(before) | set(after) if before.get(f) != after.get(f))
    a11y.fail(f'the originals changed: {changed[:5]}')

step('originals unchanged')
a11y.press_named(opts, 'push button', 'Cancel')
a11y.no_window(app, 'Export option')
press(main, 'push button', 'Quit')
print('ok')
