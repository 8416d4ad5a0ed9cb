#pragma once
// The components one step of the frame calls (those to start, those with an Update, those with
// a LateUpdate), in the order they went live. Every live component is given a number as it goes
// live (Component::tickSeq_), and each list keeps those numbers beside its members, growing along
// the list: so a member is found by halves, never by reading the others, and the list is kept up
// to date as components start, lose a hook or go, instead of being worked out again from every
// live component of the scene.
//
// A leaver leaves a hole that keeps its number, so a walk by index over the list goes on
// undisturbed; the holes are closed by Compact (or Tidy), which the engine calls only where no
// walk is under way.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vantrell {

class Component;

class TickList {
public:
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // The member at `i`, or none where one has left.
    Component* operator[](std::size_t i) const { return items_[i]; }
    std::uint64_t seqAt(std::size_t i) const { return seqs_[i]; }

    void Reserve(std::size_t n) {
        items_.reserve(n);
        seqs_.reserve(n);
    }
    // Adds a component whose number is above every number in the list.
    void Append(std::uint64_t seq, Component* c) {
        items_.push_back(c);
        seqs_.push_back(seq);
    }
    // Whether Append may take `seq` (the list is empty or ends below it).
    bool EndsBelow(std::uint64_t seq) const { return seqs_.empty() || seqs_.back() < seq; }
    // Adds a component wherever its number puts it.
    void Insert(std::uint64_t seq, Component* c) {
        if (EndsBelow(seq)) {
            Append(seq, c);
            return;
        }
        auto it = std::lower_bound(seqs_.begin(), seqs_.end(), seq);
        const auto at = it - seqs_.begin();
        seqs_.insert(it, seq);
        items_.insert(items_.begin() + at, c);
    }
    // Where the member numbered `seq` stands (a hole, perhaps), or size() when it is not listed;
    // it is looked for from `from` on, and first at `from` itself: numbers looked up in order, as
    // those of a group laid at once, mostly stand side by side.
    std::size_t IndexOf(std::uint64_t seq, std::size_t from = 0) const {
        if (from >= seqs_.size() || seqs_[from] > seq) from = 0;
        if (from < seqs_.size() && seqs_[from] == seq) return from;
        auto it = std::lower_bound(seqs_.begin() + std::ptrdiff_t(from), seqs_.end(), seq);
        return it != seqs_.end() && *it == seq ? std::size_t(it - seqs_.begin()) : items_.size();
    }
    // Leaves a hole where `c` (numbered `seq`) stands, if it is there.
    void Drop(std::uint64_t seq, const Component* c) {
        auto it = std::lower_bound(seqs_.begin(), seqs_.end(), seq);
        if (it == seqs_.end() || *it != seq) return;
        DropAt(std::size_t(it - seqs_.begin()), c);
    }
    void DropAt(std::size_t i, const Component* c) {
        if (items_[i] != c || !c) return;
        items_[i] = nullptr;
        ++holes_;
    }
    std::size_t holes() const { return holes_; }
    // Closes the holes once they are a quarter of the list: a walk steps over a hole for the
    // price of a test, so they need not go the frame after they were left.
    void Tidy() {
        if (holes_ * 4 >= items_.size()) Compact();
    }
    // Closes the holes, keeping the members' order.
    void Compact() {
        if (holes_ == 0) return;
        std::size_t to = 0;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (!items_[i]) continue;
            items_[to] = items_[i];
            seqs_[to++] = seqs_[i];
        }
        items_.resize(to);
        seqs_.resize(to);
        holes_ = 0;
    }
    void Clear() {
        items_.clear();
        seqs_.clear();
        holes_ = 0;
    }

private:
    std::vector<Component*> items_;
    std::vector<std::uint64_t> seqs_;
    std::size_t holes_ = 0;
};

}  // namespace vantrell
