#!/usr/bin/env python3
"""Turns a form description (ui/Unit1.ui, ui/TableList.ui) into the Win32 control table of
its window.

Usage: make_form.py Unit1.ui Unit1_form.h

A window's geometry, captions, initial states and tab order are written once, in the form
description that the Qt window is built from; this writes them out as a C++ table, named
after the file (Unit1Controls) and its form (kForm1Window, kForm1Controls, kForm1Tooltips).
Positions become form client coordinates, since every control of the Win32 window is a
child of the form (a group box is drawn around its controls, it does not hold them).

A dialog's buttons answer Enter and Esc as Windows' dialogs do: the one that is the form's
default gets the id IDOK, and the one that cancels it the id IDCANCEL: marked by a property
"cancel" of its own, or connected to the dialog's reject(), which is what Esc does in Qt.
"""
import pathlib
import sys
import xml.etree.ElementTree as ElementTree

KINDS = {
    "QGroupBox": "GroupBox",
    "QFrame": "Bevel",
    "QLabel": "Label",
    "QPushButton": "PushButton",
    "QCheckBox": "CheckBox",
    "QLineEdit": "LineEdit",
    "QPlainTextEdit": "Memo",
    "QWidget": "Panel",
    "QProgressBar": "ProgressBar",
    # A list over data, as the standard report list view: it asks for the cells it draws.
    "QTableView": "ListView",
    "QTreeView": "ListView",
    "QTableWidget": "ListView",
    "QTreeWidget": "ListView",
}

# The dialog manager's ids of the buttons that Enter and Esc press.
IDOK = 1
IDCANCEL = 2
FIRST_ID = 100


def wide_literal(text):
    """A C++ wide string literal; characters beyond ASCII as universal character names."""
    out = []
    for c in text:
        if c in '\\"':
            out.append("\\" + c)
        elif c == "\n":
            out.append("\\n")
        elif 32 <= ord(c) < 127:
            out.append(c)
        else:
            out.append("\\u%04X" % ord(c) if ord(c) <= 0xFFFF else "\\U%08X" % ord(c))
    return 'L"' + "".join(out) + '"'


def prop(widget, name):
    return widget.find(f"./property[@name='{name}']")


def text_of(widget, name):
    found = prop(widget, name)
    return found.findtext("string", "") if found is not None else ""


def is_true(widget, name):
    found = prop(widget, name)
    return found is not None and found.findtext("bool") == "true"


def enabled(widget):
    found = prop(widget, "enabled")
    return found is None or found.findtext("bool") != "false"


def visible(widget):
    found = prop(widget, "visible")
    return found is None or found.findtext("bool") != "false"


def rect(widget):
    r = prop(widget, "geometry").find("rect")
    return [int(r.findtext(k)) for k in ("x", "y", "width", "height")]


def walk(widget, left, top, parent, shown, bases, out):
    """Every control in document order, with its position in the form's client area; a
    control inside a hidden one starts hidden too."""
    for child in widget.findall("./widget"):
        x, y, w, h = rect(child)
        cls = child.get("class")
        out.append({
            "name": child.get("name"),
            "kind": KINDS[bases.get(cls, cls)],
            "parent": parent,
            "geometry": (left + x, top + y, w, h),
            "caption": text_of(child, "title") or text_of(child, "text"),
            "enabled": enabled(child),
            "tooltip": text_of(child, "toolTip"),
            "visible": shown and visible(child),
            "default": cls == "QPushButton" and is_true(child, "default"),
            "cancel": cls == "QPushButton" and is_true(child, "cancel"),
        })
        walk(child, left + x, top + y, child.get("name"), shown and visible(child), bases, out)


def cut_where_covered(controls):
    """The VCL and Qt stack a later control above an earlier one; Windows stacks by tab
    order. A control that a later sibling covers on its right is cut where that sibling
    begins, so that the window shows what the form shows (the first column of check boxes
    reaches under the second)."""
    for i, c in enumerate(controls):
        left, top, width, height = c["geometry"]
        for later in controls[i + 1:]:
            x, y, w, h = later["geometry"]
            if (later["parent"] == c["parent"] and left < x < left + width < x + w
                    and y < top + height and top < y + h):
                width = x - left
        c["geometry"] = (left, top, width, height)


def answering_buttons(root, form, controls):
    """The ids of the buttons that answer Enter and Esc: the default one, and the one that
    cancels the form."""
    ids = {}
    for c in controls:
        if c["default"]:
            ids[c["name"]] = IDOK
        if c["cancel"]:
            ids[c["name"]] = IDCANCEL
    for connection in root.findall("./connections/connection"):
        if (connection.findtext("signal") == "clicked()" and connection.findtext("receiver") == form.get("name")
                and connection.findtext("slot") == "reject()"):
            ids[connection.findtext("sender")] = IDCANCEL
    return ids


def main(source, target):
    root = ElementTree.parse(source).getroot()
    form = root.find("widget")
    unit = pathlib.Path(source).stem
    name = form.get("name")
    _, _, width, height = rect(form)
    x, y, _, _ = rect(form)
    font = prop(form, "font").findtext("font/family")
    # A widget of the Qt window's own class stands for the standard one it extends.
    bases = {c.findtext("class"): c.findtext("extends") for c in root.findall("./customwidgets/customwidget")}
    controls = []
    walk(form, 0, 0, "", True, bases, controls)
    cut_where_covered(controls)
    tab_order = [t.text for t in root.findall("./tabstops/tabstop")]
    by_name = {c["name"]: c for c in controls}
    # Windows stacks the first-made control on top and tabs through the stack: the controls
    # that take focus come first, in tab order, above the labels, bevel and group boxes,
    # which are stacked like Qt paints them, later ones and children on top.
    others = [c for c in controls if c["name"] not in tab_order]
    ordered = [by_name[n] for n in tab_order] + list(reversed(others))

    ids = answering_buttons(root, form, controls)
    window_class = root.findtext("class")
    tooltips = [c for c in controls if c["tooltip"]]

    lines = [
        f"// Generated from ui/{pathlib.Path(source).name} by win32/make_form.py: the controls of {window_class}. "
        "Do not edit.",
        "#pragma once",
        "",
        '#include "win32/form_control.h"',
        "",
        f"// The controls by their designer names; {window_class} holds one of each.",
        f"struct {unit}Controls {{",
    ]
    lines += [f"  HWND {c['name']} = nullptr;" for c in controls]
    lines += [
        "};",
        "",
        f"inline constexpr FormWindow k{name}Window{{{wide_literal(text_of(form, 'windowTitle'))}, "
        f"{x}, {y}, {width}, {height}, {wide_literal(font)}}};",
        "",
        "// In the order the controls are made: the order of Tab, then the rest.",
        f"inline constexpr FormControl<{unit}Controls> k{name}Controls[] = {{",
    ]
    for number, c in enumerate(ordered):
        left, top, w, h = c["geometry"]
        lines.append(
            f"    {{&{unit}Controls::{c['name']}, {ids.get(c['name'], FIRST_ID + number)}, L\"{c['name']}\", "
            f"ControlKind::{c['kind']}, L\"{c['parent']}\", {left}, {top}, {w}, {h}, "
            f"{wide_literal(c['caption'])}, {'true' if c['enabled'] else 'false'}, "
            f"{'true' if c['visible'] else 'false'}, "
            f"{'true' if c['name'] in tab_order else 'false'}}},")
    lines += [
        "};",
        "",
        "// The controls that explain themselves when the mouse rests on them.",
        f"inline constexpr std::array<FormTooltip<{unit}Controls>, {len(tooltips)}> k{name}Tooltips = {{{{",
    ]
    lines += [f"    {{&{unit}Controls::{c['name']}, {wide_literal(c['tooltip'])}}}," for c in tooltips]
    lines += ["}};", ""]
    with open(target, "w", encoding="utf-8") as out:
        out.write("\n".join(lines))


if __name__ == "__main__":
    main(*sys.argv[1:])
