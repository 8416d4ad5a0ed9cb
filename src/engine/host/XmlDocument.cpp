/*
 * Parses text with pugixml and copies its elements, comments and text into a tree of XmlNode.
 * Parse empties the previous nodes and error first, so pointers handed out by earlier lookups end
 * there; after a failure the node list is empty and the error names a line. Root, Child and
 * Children search a single level and return pointers into the lists that hold the nodes.
 */
#include "engine/host/XmlDocument.h"

#include <algorithm>

#include <fmt/format.h>
#include <pugixml.hpp>

namespace vantrell {

namespace {

// Maps byte offsets of the parsed text to 1-based line numbers.
class LineIndex {
public:
    explicit LineIndex(std::string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') newlines_.push_back(i);
    }
    int LineOf(std::ptrdiff_t offset) const {
        if (offset < 0) return 0;
        auto it = std::lower_bound(newlines_.begin(), newlines_.end(), std::size_t(offset));
        return int(it - newlines_.begin()) + 1;
    }

private:
    std::vector<std::size_t> newlines_;
};

}  // namespace

std::optional<std::string_view> XmlNode::Attribute(std::string_view attributeName) const {
    for (const auto& [key, value] : attributes_)
        if (key == attributeName) return std::string_view(value);
    return std::nullopt;
}

const XmlNode* XmlNode::Child(std::string_view elementName) const {
    for (const XmlNode& c : children_)
        if (c.IsElement() && c.name_ == elementName) return &c;
    return nullptr;
}

std::vector<const XmlNode*> XmlNode::Children(std::string_view elementName) const {
    std::vector<const XmlNode*> out;
    for (const XmlNode& c : children_)
        if (c.IsElement() && c.name_ == elementName) out.push_back(&c);
    return out;
}

const XmlNode* XmlDocument::Root(std::string_view elementName) const {
    for (const XmlNode& n : nodes_)
        if (n.IsElement() && n.name() == elementName) return &n;
    return nullptr;
}

bool XmlDocument::Parse(std::string_view text) {
    nodes_.clear();
    error_.clear();
    // The parser is told the text is UTF-8, so a byte-order mark would read as stray text.
    std::size_t bom = text.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    std::string_view body = text.substr(bom);
    // Built over body, not text, because the parser counts its offsets from the first byte after
    // the mark.
    LineIndex lines(body);

    pugi::xml_document doc;
    // The default flags drop comments, so they are asked for here; text made only of whitespace is
    // still left out.
    pugi::xml_parse_result result =
        doc.load_buffer(body.data(), body.size(), pugi::parse_default | pugi::parse_comments, pugi::encoding_utf8);
    if (!result) {
        error_ = fmt::format("line {}: {}", lines.LineOf(result.offset), result.description());
        return false;
    }

    bool tooDeep = false;
    // Copies the children of `from` into `into`; depth is bounded, so the recursion is too.
    auto copy = [&](auto& self, const pugi::xml_node& from, std::vector<XmlNode>& into, int depth) -> void {
        for (pugi::xml_node n = from.first_child(); n && !tooDeep; n = n.next_sibling()) {
            XmlNode node;
            switch (n.type()) {
                case pugi::node_element: node.kind_ = XmlNode::Kind::Element; break;
                case pugi::node_comment: node.kind_ = XmlNode::Kind::Comment; break;
                case pugi::node_pcdata:
                case pugi::node_cdata: node.kind_ = XmlNode::Kind::Text; break;
                default: continue;  // declarations and processing instructions carry no data
            }
            node.line_ = lines.LineOf(n.offset_debug());
            if (node.IsElement()) {
                node.name_ = n.name();
                for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
                    node.attributes_.emplace_back(a.name(), a.value());
                if (n.first_child()) {
                    // Top-level nodes have depth 0. Were the limit 3, depths 0 to 2 would be
                    // copied, and an element at depth 2 with any child, even text, would stop the
                    // copy.
                    if (depth + 1 >= XmlDocument::kMaxDepth) {
                        tooDeep = true;
                        error_ = fmt::format("line {}: elements nested deeper than {}", node.line_,
                                             XmlDocument::kMaxDepth);
                        return;
                    }
                    self(self, n, node.children_, depth + 1);
                }
            } else {
                node.text_ = n.value();
            }
            // Moved in only once its children are filled, so growth of the list cannot shift a
            // node still being built.
            into.push_back(std::move(node));
        }
    };
    copy(copy, doc, nodes_, 0);
    if (tooDeep) {
        // The outer levels still store their half-filled nodes as the recursion unwinds, so the
        // partial tree is dropped here; the error stays.
        nodes_.clear();
        return false;
    }
    return true;
}

}  // namespace vantrell
