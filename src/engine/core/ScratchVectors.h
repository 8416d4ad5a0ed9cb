#pragma once
// Lists a piece of code needs for a moment (the objects of a tree being woken or destroyed),
// lent out and taken back with their room kept, so the work allocates nothing once the lists
// have grown to what it needs. A lease taken while another is out (a hook that destroys an
// object while a tree is being destroyed) gets a list of its own.
#include <memory>
#include <vector>

namespace vantrell {

template <typename T>
class ScratchVectors {
public:
    class Lease {
    public:
        explicit Lease(ScratchVectors& owner) : owner_(owner), list_(owner.Take()) {}
        ~Lease() {
            list_->clear();
            owner_.spare_.push_back(std::move(list_));
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        std::vector<T>& operator*() { return *list_; }
        std::vector<T>* operator->() { return list_.get(); }

    private:
        ScratchVectors& owner_;
        std::unique_ptr<std::vector<T>> list_;
    };

private:
    std::unique_ptr<std::vector<T>> Take() {
        if (spare_.empty()) return std::make_unique<std::vector<T>>();
        auto list = std::move(spare_.back());
        spare_.pop_back();
        return list;
    }
    std::vector<std::unique_ptr<std::vector<T>>> spare_;
};

}  // namespace vantrell
