/*
 * Checks the XML parser from the outside: text goes into Parse, and the tests read back either the
 * node tree or the error message. After a success the tree is walked from nodes() or Root() down
 * through children; after a failure nodes() must be empty. Node pointers are used only while the
 * document they came from is in scope.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/host/XmlDocument.h"

using namespace vantrell;

TEST(XmlDocument, ReadsElementsCommentsAndTextWithTheirLines) {
    XmlDocument doc;
    ASSERT_TRUE(doc.Parse("<?xml version=\"1.0\"?>\n"
                          "<!-- top -->\n"
                          "<Root a=\"1\" b=\"x &lt; y\">\n"
                          "  <Item id=\"0\"/>\n"
                          "  <!-- note -->\n"
                          "  <Other/>\n"
                          "  <Item id=\"1\">text</Item>\n"
                          "</Root>\n"))
        << doc.error();
    // The comment and Root: neither the XML declaration nor the line breaks around them become
    // nodes.
    ASSERT_EQ(doc.nodes().size(), 2u);
    EXPECT_TRUE(doc.nodes()[0].IsComment());
    EXPECT_EQ(doc.nodes()[0].text(), " top ");
    const XmlNode* root = doc.Root("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(doc.Root("Item"), nullptr);  // top level only
    EXPECT_EQ(root->line(), 3);
    EXPECT_EQ(root->Attribute("b"), "x < y");
    EXPECT_EQ(root->Attribute("c"), std::nullopt);

    // Item, comment, Other, Item, in source order; the indentation between them yields no text
    // nodes.
    ASSERT_EQ(root->children().size(), 4u);
    EXPECT_TRUE(root->children()[1].IsComment());
    auto items = root->Children("Item");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->Attribute("id"), "0");
    EXPECT_EQ(items[0]->line(), 4);
    EXPECT_EQ(items[1]->line(), 7);
    ASSERT_EQ(items[1]->children().size(), 1u);
    EXPECT_EQ(items[1]->children()[0].kind(), XmlNode::Kind::Text);
    EXPECT_EQ(items[1]->children()[0].text(), "text");
    EXPECT_EQ(root->Child("Other")->line(), 6);
}

TEST(XmlDocument, RefusesTextThatIsNotWellFormed) {
    const char* bad[] = {"", "<a>", "<a></b>", "<a x=1/>", "<a/>\n<b", "<a x=\"1\" x=\"2\"/>junk<"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        XmlDocument doc;
        EXPECT_FALSE(doc.Parse(text));
        EXPECT_NE(doc.error().find("line "), std::string::npos);
        EXPECT_TRUE(doc.nodes().empty());
    }
    XmlDocument doc;
    EXPECT_FALSE(doc.Parse("<a>\n<b>\n</a>"));
    EXPECT_EQ(doc.error().rfind("line 3:", 0), 0u) << doc.error();
}

TEST(XmlDocument, RefusesNestingBeyondItsBound) {
    auto nested = [](int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += "<a>";
        for (int i = 0; i < depth; ++i) s += "</a>";
        return s;
    };
    XmlDocument doc;
    EXPECT_TRUE(doc.Parse(nested(XmlDocument::kMaxDepth)));
    EXPECT_FALSE(doc.Parse(nested(XmlDocument::kMaxDepth + 1)));
    EXPECT_NE(doc.error().find("nested"), std::string::npos);
    EXPECT_FALSE(doc.Parse(nested(100000)));
    // This document held a full tree after the first parse, so a refused parse must also drop
    // earlier nodes.
    EXPECT_TRUE(doc.nodes().empty());
}
