#!/usr/bin/python3
"""What a screen reader is given of the page, from Chromium's accessibility tree
(Accessibility.getFullAXTree): each label one text, its caption with each run of blanks one blank
(the readout's name before it, the marks by their names, the reference table as a list of its
rows, each temperature with its coefficient); no text of blanks alone; the lines drawn for the eye
out of the tree; the title a heading; the diameter bar a spin button, which screen readers work
in their focus mode; the notice and the error box alert dialogs named by their heading and
described by their message."""

import re

import page as bench

# The ids of the labels and the text of each as drawn, its lines joined by a blank.
LABELS = """
return [...document.querySelectorAll('.label')].map(label => [label.id,
    [...label.querySelectorAll(':scope > .lines > div')].map(line => line.textContent).join(' ')]);
"""


# The labels that are not read as their captions, and what is read of them instead.
READ_AS = {
    "D": ["Выбранный диаметр шарика 14"],
    "Label15": ["Метка 1"],
    "Label16": ["Метка 2"],
    "Label7": ["10 градусов: 2,44", "20 градусов: 0,98", "30 градусов: 0,45", "50 градусов: 0,13"],
    "Label8": [],  # read in the rows of the table
}


class AccessibilityTree(bench.PageTest):

    def tree(self):
        """The tree's nodes that a screen reader sees, by id, and the DOM node of each element id."""
        driver = self.browser.driver  # Chromium's own: the tree comes over CDP
        nodes = {node["nodeId"]: node for node in driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]}
        elements = {}

        def walk(node):
            attributes = node.get("attributes", [])
            for name, value in zip(attributes[::2], attributes[1::2]):
                if name == "id":
                    elements[value] = node["backendNodeId"]
            for child in node.get("children", []):
                walk(child)
        walk(driver.execute_cdp_cmd("DOM.getDocument", {"depth": -1})["root"])
        return nodes, elements

    @staticmethod
    def value(node, field):
        return node.get(field, {}).get("value", "")

    def texts_under(self, nodes, node):
        """The texts that a screen reader reads inside a node, in order."""
        found = []
        for child in node.get("childIds", []):
            child = nodes[child]
            if child.get("ignored"):
                found += self.texts_under(nodes, child)
            elif self.value(child, "role") in ("StaticText", "text"):
                found.append(self.value(child, "name"))
            else:
                found += self.texts_under(nodes, child)
        return found

    def node_of(self, nodes, elements, element_id):
        backend = elements[element_id]
        return next(node for node in nodes.values() if node.get("backendDOMNodeId") == backend)

    def test_each_label_is_one_text_as_read_aloud(self):
        nodes, elements = self.tree()
        labels = self.page.run(LABELS)
        self.assertGreater(len(labels), 10)
        for element_id, drawn in labels:
            with self.subTest(element_id):
                if element_id in elements and not any(node.get("backendDOMNodeId") == elements[element_id]
                                                      for node in nodes.values()):
                    texts = []  # out of the tree
                else:
                    texts = self.texts_under(nodes, self.node_of(nodes, elements, element_id))
                wanted = READ_AS.get(element_id, [" ".join(drawn.split())] if drawn.strip() else [])
                self.assertEqual(texts, wanted)
        for node in nodes.values():
            if not node.get("ignored") and self.value(node, "role") == "StaticText":
                name = self.value(node, "name")
                self.assertTrue(name.strip(), f"a text of blanks alone: {name!r}")
                self.assertIsNone(re.search(r"\s\s", name), f"a run of blanks read aloud: {name!r}")

    def test_roles_of_the_title_the_table_and_the_bar(self):
        nodes, elements = self.tree()
        title = self.node_of(nodes, elements, "Label9")
        self.assertEqual((self.value(title, "role"), self.value(title, "name")), ("heading", "Метод Стокса"))
        table = self.node_of(nodes, elements, "Label7")
        self.assertEqual((self.value(table, "role"), self.value(table, "name")),
                         ("list", "Коэффициент внутреннего трения по температуре"))
        rows = [nodes[child] for child in table.get("childIds", []) if not nodes[child].get("ignored")]
        self.assertEqual([(self.value(row, "role"), self.texts_under(nodes, row)) for row in rows],
                         [("listitem", [text]) for text in READ_AS["Label7"]])
        bar = self.node_of(nodes, elements, "VScroll1")
        self.assertEqual((self.value(bar, "role"), self.value(bar, "name")), ("spinbutton", "Диаметр шарика"))
        self.assertEqual(self.value(bar, "value"), 14)
        # A step of the bar: its value and the readout's text follow.
        self.page.bar_arrow(True)
        nodes, elements = self.tree()
        self.assertEqual(self.value(self.node_of(nodes, elements, "VScroll1"), "value"), 15)
        self.assertEqual(self.texts_under(nodes, self.node_of(nodes, elements, "D")), ["Выбранный диаметр шарика 15"])

    def test_the_dialogs_are_alert_dialogs_named_by_their_heading_and_described_by_their_message(self):
        cases = [  # the dialog, how it opens, its heading, words of its message
            ("forms-message", lambda: self.page.double_click("Label9"), "Прудупреждение", []),
            ("forms-error", lambda: (self.page.testing("failPropertyStep", 5), self.page.click("Command1")),
             "Ошибка выполнения", ["«T»", "Text"]),
        ]
        for dialog, open_it, heading, words in cases:
            with self.subTest(dialog):
                self.setUp()
                open_it()
                nodes, elements = self.tree()
                node = self.node_of(nodes, elements, dialog)
                message = self.page.run(f"return document.querySelector('#{dialog} p').textContent")
                self.assertEqual((self.value(node, "role"), self.value(node, "name"), self.value(node, "description")),
                                 ("alertdialog", heading, message))
                self.assertTrue(message)
                for word in words:
                    self.assertIn(word, message)


if __name__ == "__main__":
    bench.main()
