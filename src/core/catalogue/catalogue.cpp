/*
 * Keeps the forest of catalogue nodes and tells observers what changed. Every mutating call holds
 * an UpdateBracket, so changes inside an outer bracket gather in one pending CatalogueChange and
 * observers hear once at the outermost end. Top-level nodes live under a hidden root, and each
 * node's row_ equals its index in its parent's list.
 */
#include "core/catalogue/catalogue.h"

#include <algorithm>

namespace stampwright {

CatalogueNode& CatalogueNode::AddChild(FileEntry entry) {
  return AddChild(std::make_unique<CatalogueNode>(std::move(entry)));
}

CatalogueNode& CatalogueNode::AddChild(std::unique_ptr<CatalogueNode> node) {
  node->parent_ = this;
  node->row_ = children_.size();
  node->entry.SharePathOf(entry);
  children_.push_back(std::move(node));
  return *children_.back();
}

void CatalogueNode::RenumberChildren() {
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->row_ = i;
}

Catalogue::Catalogue() : root_(FileEntry{}) {}

CatalogueNode& Catalogue::AddTopLevel(FileEntry entry) {
  UpdateBracket bracket(*this);
  CatalogueNode& node = root_.AddChild(std::move(entry));
  // Top-level nodes hang under root_ but report no parent. Remove maps a nullptr parent back to
  // root_.
  node.parent_ = nullptr;
  return node;
}

void Catalogue::AttachTopLevel(NodeList nodes) {
  UpdateBracket bracket(*this);
  root_.children_.reserve(root_.children_.size() + nodes.size());
  for (auto& n : nodes) {
    CatalogueNode& added = root_.AddChild(std::move(n));
    added.parent_ = nullptr;
  }
}

namespace {

// Destroys deep trees level by level so that destruction cannot exhaust the stack.
void DestroyTrees(NodeList pending) {
  while (!pending.empty()) {
    std::unique_ptr<CatalogueNode> node = std::move(pending.back());
    pending.pop_back();
    // Children are moved out before the node is destroyed at the end of this iteration. Each
    // destructor then sees no children and never recurses.
    for (auto& child : node->MutableChildren()) pending.push_back(std::move(child));
  }
}

}  // namespace

void Catalogue::Clear() {
  UpdateBracket bracket(*this);
  NodeList gone = std::move(root_.children_);
  root_.children_.clear();
  DestroyTrees(std::move(gone));
  pending_.reset = true;
}

void Catalogue::Remove(CatalogueNode& node) {
  UpdateBracket bracket(*this);
  CatalogueNode& parent = node.parent_ != nullptr ? *node.parent_ : root_;
  const std::size_t row = node.row_;
  // A node not found at its own row under its parent is ignored, and nothing is reported.
  if (row >= parent.children_.size() || parent.children_[row].get() != &node) return;
  // A top-level row that was there when the bracket began is no longer counted as there, so
  // that rows appended in the same bracket are still told as appended.
  if (&parent == &root_ && row < topCountAtBegin_) --topCountAtBegin_;
  NodeList gone;
  gone.push_back(std::move(parent.children_[row]));
  parent.children_.erase(parent.children_.begin() + static_cast<std::ptrdiff_t>(row));
  // Later siblings move up one row, and renumbering keeps their row_ equal to their index.
  parent.RenumberChildren();
  DestroyTrees(std::move(gone));
  pending_.removed = true;
}

void Catalogue::MarkReordered() {
  UpdateBracket bracket(*this);
  pending_.reordered = true;
}

void Catalogue::MarkDataChanged() {
  UpdateBracket bracket(*this);
  pending_.dataChanged = true;
}

void Catalogue::BeginUpdate() {
  // Only the outermost begin clears the pending change and remembers the top-level count. Appended
  // rows are derived from that count when the bracket ends.
  if (updateDepth_++ == 0) {
    pending_ = {};
    topCountAtBegin_ = root_.children_.size();
  }
}

void Catalogue::EndUpdate() {
  // An EndUpdate without a matching begin does nothing.
  if (updateDepth_ == 0) return;
  if (--updateDepth_ > 0) return;
  CatalogueChange change = pending_;
  pending_ = {};
  if (change.reset) {
    change.appendedCount = 0;
    change.appendedFrom = 0;
  } else if (root_.children_.size() > topCountAtBegin_) {
    change.appendedFrom = topCountAtBegin_;
    change.appendedCount = root_.children_.size() - topCountAtBegin_;
  }
  if (change.Empty()) return;
  const auto observers = observers_;  // an observer may unregister while being told
  for (CatalogueObserver* o : observers) o->CatalogueChanged(change);
}

void Catalogue::AddObserver(CatalogueObserver* observer) {
  // Adding the same observer twice registers it once.
  if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void Catalogue::RemoveObserver(CatalogueObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

std::size_t Catalogue::CountNodes() const {
  std::size_t n = 0;
  Walk([&](const CatalogueNode&) { ++n; });
  return n;
}

}  // namespace stampwright
