#pragma once
// A read-only XML document. The text is parsed once into a small tree of elements, comments and
// text, so the game reads shipped data files without seeing the parser library.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrell {

class XmlNode {
public:
    enum class Kind { Element, Comment, Text };

    Kind kind() const { return kind_; }
    bool IsElement() const { return kind_ == Kind::Element; }
    bool IsComment() const { return kind_ == Kind::Comment; }
    // Element name; empty for comments and text.
    const std::string& name() const { return name_; }
    // Contents of a comment or a text node; empty for elements.
    const std::string& text() const { return text_; }
    // 1-based line where the node starts in the parsed text.
    int line() const { return line_; }

    // The attribute's value (entities already replaced), or nullopt when the element lacks it.
    std::optional<std::string_view> Attribute(std::string_view attributeName) const;
    const std::vector<std::pair<std::string, std::string>>& attributes() const { return attributes_; }

    // Every child node in document order, comments and text included.
    const std::vector<XmlNode>& children() const { return children_; }
    // The first child element of that name, or nullptr.
    const XmlNode* Child(std::string_view elementName) const;
    // The child elements of that name, in document order.
    std::vector<const XmlNode*> Children(std::string_view elementName) const;

private:
    friend class XmlDocument;
    Kind kind_ = Kind::Element;
    std::string name_;
    std::string text_;
    int line_ = 0;
    std::vector<std::pair<std::string, std::string>> attributes_;
    std::vector<XmlNode> children_;
};

class XmlDocument {
public:
    // Deeper trees are refused: nothing the game ships nests more than a few levels, and a bound
    // keeps hostile input from exhausting the stack.
    static constexpr int kMaxDepth = 256;

    // Parses UTF-8 text (a byte-order mark is allowed). Returns false, with the reason and line in
    // error() and an empty tree, when the text is not well-formed XML.
    bool Parse(std::string_view text);
    const std::string& error() const { return error_; }

    // The top-level nodes (the document element, and any comments around it).
    const std::vector<XmlNode>& nodes() const { return nodes_; }
    // The top-level element of that name, or nullptr.
    const XmlNode* Root(std::string_view elementName) const;

private:
    std::vector<XmlNode> nodes_;
    std::string error_;
};

}  // namespace vantrell
