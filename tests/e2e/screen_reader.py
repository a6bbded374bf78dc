# SPDX-License-Identifier: MIT
"""What a screen reader meets in the real qvdemo window, through the AT-SPI bus:
the tree of roles, names, descriptions and label relations, the panels' texts
after "Add strings" and a choice of Coffee done through AT-SPI actions, and the
name-change events that make a screen reader read the new texts out.
Run by screen_reader.sh with the program already started; prints one line per
check and exits 1 when any failed."""

import time

import pyatspi
from gi.repository import GLib

from checks import check, run

heard = []  # (source's description, new name) of every name change


def pump(seconds):
    """Lets the bus deliver for a while."""
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def until(condition, seconds=10):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
        pump(0.1)
    return condition()


def on_name_change(event):
    try:
        heard.append((event.source.description, event.source.name))
    except Exception:  # the source may be gone already
        pass


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            return app
    return None


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def relations(node, kind):
    return [r.getTarget(i).name for r in node.getRelationSet() if r.getRelationType() == kind
            for i in range(r.getNTargets())]


def main():
    app = None
    until(lambda: application("qvdemo") is not None, 30)
    app = application("qvdemo")
    check("the program is on the bus", app is not None)
    if app is None:
        return
    pyatspi.Registry.registerEventListener(on_name_change, "object:property-change:accessible-name")
    windows = children(app)
    check("one window, a frame named by its title",
          len(windows) == 1 and windows[0].getRole() == pyatspi.ROLE_FRAME
          and windows[0].name == "Test QV_ComboBox")
    window = windows[0]
    controls = children(window)
    by_name = {}
    for c in controls:
        by_name.setdefault((c.getRole(), c.name), c)

    def one(role, name):
        return by_name.get((role, name))

    # Decoration has nothing to read: every control in the reading order is named
    # or described, and none is a bare frame, panel or filler.
    bare = [c.getRoleName() for c in controls if not c.name and not c.description]
    check("nothing unnamed in the reading order (the bevel is not there): %s" % bare, not bare)
    check("no frame, panel or filler among the controls",
          not [c for c in controls if c.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_PANEL,
                                                       pyatspi.ROLE_FILLER)])

    expected_buttons = {"Add strings": "Ctrl+I", "Clear": "Ctrl+L",
                        'Load lists from file "test.dat"': "Ctrl+O",
                        'Save lists to file "test2.dat"': "Ctrl+S", "Sort list": "Ctrl+T",
                        "Exit": "Ctrl+Q"}
    for name, keys in expected_buttons.items():
        button = one(pyatspi.ROLE_PUSH_BUTTON, name)
        ok = button is not None
        if ok:
            action = button.queryAction()
            ok = (action.getName(0) == "Press" and action.getKeyBinding(0) == keys
                  and button.description == "Shortcut: " + keys)
        check("button %s: pressed by an action, its key %s read" % (name, keys), ok)
    for name in ("Sample entries", "Sample values"):
        memo = one(pyatspi.ROLE_TEXT, name)
        check("memo %s gives its text" % name,
              memo is not None and memo.queryText().getText(0, -1).startswith(
                  "Barns" if name == "Sample entries" else "22000"))
    entries = one(pyatspi.ROLE_LIST, "Entries")
    values = one(pyatspi.ROLE_LIST, "Values")
    check("the two lists are named", entries is not None and values is not None)
    combos = [c for c in controls if c.getRole() == pyatspi.ROLE_COMBO_BOX]
    combo = combos[0] if combos else None
    check("the combo box is found by its label",
          combo is not None and relations(combo, pyatspi.RELATION_LABELLED_BY) == ["QV_ComboBox"])
    check("the combo box says what it holds",
          combo is not None and combo.description == "Entries with values")

    panels = {c.description: c for c in controls if c.getRole() == pyatspi.ROLE_LABEL
              and c.description}
    info, value, integer = (panels.get(d) for d in ("Record count", "Value", "Value as integer"))
    check("the three panels are there and say what they show",
          None not in (info, value, integer))
    if None in (info, value, integer) or entries is None:
        return
    check("the record count panel reads its text", info.name == "Number of records: 0")
    check('the label "Value:" names the value panel',
          relations(value, pyatspi.RELATION_LABELLED_BY) == ["Value:"])

    one(pyatspi.ROLE_PUSH_BUTTON, "Add strings").queryAction().doAction(0)
    check("after Add strings the count panel reads 'Number of records: 7'",
          until(lambda: info.name == "Number of records: 7"))
    check("the new count was announced",
          until(lambda: ("Record count", "Number of records: 7") in heard))
    check("the list now holds the seven entries", until(lambda: entries.childCount == 7))

    coffee = [item for item in children(entries) if item.name == "Coffee"]
    check("Coffee is a line of the list", len(coffee) == 1)
    if coffee:
        action = coffee[0].queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Toggle") if "Toggle" in names else 0)
    check("after choosing Coffee the value panel reads 48000", until(lambda: value.name == "48000"))
    check("and the integer panel 'as integer: 48000'",
          until(lambda: integer.name == "as integer: 48000"))
    check("both were announced", until(lambda: ("Value", "48000") in heard
                                       and ("Value as integer", "as integer: 48000") in heard))
    check("the value list shows the same line selected",
          until(lambda: values.getChildAtIndex(5).getState().contains(pyatspi.STATE_SELECTED)))

    one(pyatspi.ROLE_PUSH_BUTTON, "Exit").queryAction().doAction(0)
    pump(0.5)


run(main, "the walk ends without an error")
