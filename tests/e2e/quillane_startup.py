"""What a Quillane scenario meets first: the messages of start-up (no printer here, a tip) and, on a new layout, the
start-up wizard (the Layout dialog, then Add Images)."""
import time

import a11y

WIZARD = ('Arrange', 'Add Images')


def answer_messages(app, rounds=3):
    """Each message is answered with OK, Close or No; the wizard's dialogs are left to the scenario."""
    for _ in range(rounds):
        time.sleep(1.0)
        for w in a11y.windows(app):
            name = w.name or ''
            if ' - Quillane' in name or name.startswith(WIZARD):
                continue
            buttons = {b.name: b for b in a11y.find_all(w, 'push button') if a11y.enabled(b)}
            for wanted in ('OK', 'Close', 'No'):
                if wanted in buttons:
                    a11y.press(buttons[wanted])
                    break


def answer_messages_until_quiet(app, seconds, quiet=1.5):
    """Opening a layout says what this machine lacks (its printer, its picture files) and start-up shows a tip:
    each message is answered with OK, Close or No until no other window has come for `quiet` seconds."""
    end = time.time() + seconds
    last = time.time()
    while time.time() < end and time.time() - last < quiet:
        time.sleep(0.3)
        for w in a11y.windows(app):
            if ' - Quillane' in (w.name or ''):
                continue
            buttons = {b.name: b for b in a11y.find_all(w, 'push button') if a11y.enabled(b)}
            for wanted in ('OK', 'Close', 'No'):
                if wanted in buttons:
                    a11y.press(buttons[wanted])
                    last = time.time()
                    break


def skip_wizard(app):
    """As a user who does not want it: "Don't display the window when startup", then Cancel on both steps."""
    layout = a11y.window(app, 'Arrange', timeout=30)
    a11y.press_named(layout, 'check box', "Don't display the window when startup")
    a11y.press_named(layout, 'push button', 'Cancel')
    add = a11y.window(app, 'Add Images', timeout=15)
    a11y.press_named(add, 'push button', 'Cancel')
    a11y.no_window(app, 'Add Images', timeout=15)
