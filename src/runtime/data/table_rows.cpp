// The position index of an open table: which records are live, in table order.

#include <algorithm>
#include <bit>

#include "runtime/data/table_internal.h"

namespace rt::detail {

void RowIndex::assign(std::vector<RowId> sortedIds) {
    ids_ = std::move(sortedIds);
    alive_.clear();
    tree_.clear();
    live_ = static_cast<int>(ids_.size());
    dead_ = 0;
}

void RowIndex::clear() { assign({}); }

// Number of live entries among the first n slots.
int RowIndex::prefix(size_t n) const {
    if (dead_ == 0)
        return static_cast<int>(n);
    int sum = 0;
    for (size_t i = n; i > 0; i -= i & (~i + 1))
        sum += tree_[i];
    return sum;
}

// The first removal builds the counts; until then every slot is live and needs none.
void RowIndex::buildTree() {
    const size_t n = ids_.size();
    alive_.assign(n, 1);
    tree_.assign(n + 1, 0);
    for (size_t i = 1; i <= n; ++i) {
        tree_[i] += 1;
        size_t up = i + (i & (~i + 1));
        if (up <= n)
            tree_[up] += tree_[i];
    }
}

void RowIndex::change(size_t slot, int delta) {
    for (size_t i = slot + 1; i < tree_.size(); i += i & (~i + 1))
        tree_[i] += delta;
}

RowId RowIndex::at(int k) const {
    if (dead_ == 0)
        return ids_[static_cast<size_t>(k)];
    // The smallest slot whose prefix count reaches k + 1, by walking down the tree.
    const size_t n = ids_.size();
    size_t pos = 0;
    int left = k + 1;
    for (size_t step = std::bit_floor(n); step > 0; step >>= 1) {
        if (pos + step <= n && tree_[pos + step] < left) {
            pos += step;
            left -= tree_[pos];
        }
    }
    return ids_[pos];
}

int RowIndex::rank(RowId id) const {
    size_t slot = static_cast<size_t>(std::lower_bound(ids_.begin(), ids_.end(), id) - ids_.begin());
    return prefix(slot);
}

bool RowIndex::contains(RowId id) const {
    auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
    if (it == ids_.end() || *it != id)
        return false;
    return dead_ == 0 || alive_[static_cast<size_t>(it - ids_.begin())];
}

void RowIndex::add(RowId id) {
    if (ids_.empty() || id > ids_.back()) {
        ids_.push_back(id);
        ++live_;
        if (dead_ > 0) {
            // A new last slot covers the slots (i - lowbit(i), i] of the counts.
            alive_.push_back(1);
            const size_t i = ids_.size();
            tree_.push_back(1 + prefix(i - 1) - prefix(i - (i & (~i + 1))));
        }
        return;
    }
    auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
    size_t slot = static_cast<size_t>(it - ids_.begin());
    if (*it == id) {
        // A recalled record takes its old slot back.
        if (dead_ > 0 && !alive_[slot]) {
            alive_[slot] = 1;
            change(slot, 1);
            ++live_;
            --dead_;
        }
        return;
    }
    std::vector<RowId> all = live();
    all.insert(std::lower_bound(all.begin(), all.end(), id), id);
    assign(std::move(all));
}

bool RowIndex::remove(RowId id) {
    auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
    if (it == ids_.end() || *it != id)
        return false;
    size_t slot = static_cast<size_t>(it - ids_.begin());
    if (dead_ == 0)
        buildTree();
    if (!alive_[slot])
        return false;
    alive_[slot] = 0;
    change(slot, -1);
    --live_;
    ++dead_;
    // Dropping the removed slots costs one pass, paid for by at least as many removals.
    if (dead_ > 1024 && dead_ > live_)
        assign(live());
    return true;
}

std::vector<RowId> RowIndex::live() const {
    if (dead_ == 0)
        return ids_;
    std::vector<RowId> out;
    out.reserve(static_cast<size_t>(live_));
    for (size_t i = 0; i < ids_.size(); ++i)
        if (alive_[i])
            out.push_back(ids_[i]);
    return out;
}

}  // namespace rt::detail
