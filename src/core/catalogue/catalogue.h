#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "core/catalogue/file_entry.h"

namespace stampwright {

class CatalogueNode;
using NodeList = std::vector<std::unique_ptr<CatalogueNode>>;

// One node of the list: an entry, its check state, its expanded state and its children in list
// order. Only an exactly checked node takes part in the operations on checked entries.
class CatalogueNode {
 public:
  explicit CatalogueNode(FileEntry entry) : entry(std::move(entry)) {}
  CatalogueNode(const CatalogueNode&) = delete;
  CatalogueNode& operator=(const CatalogueNode&) = delete;

  FileEntry entry;
  bool checked = true;
  bool expanded = false;

  // The parent node, or nullptr for a top-level node (and for a detached root).
  CatalogueNode* Parent() const { return parent_; }
  // Position among the parent's children (or among the top level), in constant time.
  std::size_t Row() const { return row_; }
  const NodeList& Children() const { return children_; }

  // Appends a child at the end of this node's children.
  CatalogueNode& AddChild(FileEntry entry);
  CatalogueNode& AddChild(std::unique_ptr<CatalogueNode> node);

  // For reordering a level in place (sorting); call RenumberChildren() afterwards.
  NodeList& MutableChildren() { return children_; }
  void RenumberChildren();

 private:
  friend class Catalogue;
  CatalogueNode* parent_ = nullptr;
  std::size_t row_ = 0;
  NodeList children_;
};

// What changed during an update bracket, told to observers once when the outermost bracket ends.
struct CatalogueChange {
  bool reset = false;             // cleared (and possibly refilled): everything is new
  std::size_t appendedFrom = 0;   // top-level rows [appendedFrom, appendedFrom + appendedCount)
  std::size_t appendedCount = 0;  // were added, with their subtrees
  bool reordered = false;         // some levels were sorted
  bool dataChanged = false;       // texts, check states or marks of existing entries changed
  bool removed = false;           // some entries were removed (Catalogue::Remove)
  bool Empty() const {
    return !reset && appendedCount == 0 && !reordered && !dataChanged && !removed;
  }
};

class CatalogueObserver {
 public:
  virtual ~CatalogueObserver() = default;
  virtual void CatalogueChanged(const CatalogueChange& change) = 0;
};

// The list of gathered files and folders: a forest of nodes in list order.
class Catalogue {
 public:
  Catalogue();
  Catalogue(const Catalogue&) = delete;
  Catalogue& operator=(const Catalogue&) = delete;

  const NodeList& TopLevel() const { return root_.children_; }
  bool Empty() const { return root_.children_.empty(); }

  // Appends a top-level node and returns it.
  CatalogueNode& AddTopLevel(FileEntry entry);
  // Moves nodes read elsewhere (a detached subtree) to the end of the top level, in one update.
  void AttachTopLevel(NodeList nodes);
  // Removes every entry.
  void Clear();
  // Removes one entry with everything below it; its node and theirs are destroyed.
  void Remove(CatalogueNode& node);

  // The top level, for reordering in place; call MarkReordered() inside a bracket afterwards.
  CatalogueNode& Root() { return root_; }
  void MarkReordered();
  void MarkDataChanged();

  // Update brackets nest; observers hear once, when the outermost one ends.
  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return updateDepth_ > 0; }

  void AddObserver(CatalogueObserver* observer);
  void RemoveObserver(CatalogueObserver* observer);

  // Depth first in list order, each node before its children, collapsed folders included.
  template <typename F>
  void Walk(F&& visit) {
    WalkList(root_.children_, visit);
  }
  template <typename F>
  void Walk(F&& visit) const {
    WalkList(root_.children_, visit);
  }
  // Only exactly checked nodes are visited; the children of unchecked nodes are still walked.
  template <typename F>
  void WalkChecked(F&& visit) {
    Walk([&](CatalogueNode& n) {
      if (n.checked) visit(n);
    });
  }

  // Number of nodes at every depth (a walk).
  std::size_t CountNodes() const;

 private:
  template <typename List, typename F>
  static void WalkList(List& list, F& visit) {
    // Iterative pre-order so that deep trees cannot exhaust the stack.
    struct Frame {
      List* list;
      std::size_t next;
    };
    std::vector<Frame> stack{{&list, 0}};
    while (!stack.empty()) {
      Frame& top = stack.back();
      if (top.next == top.list->size()) {
        stack.pop_back();
        continue;
      }
      auto& node = *(*top.list)[top.next++];
      visit(node);
      if (!node.children_.empty()) stack.push_back({&node.children_, 0});
    }
  }

  CatalogueNode root_;
  int updateDepth_ = 0;
  std::size_t topCountAtBegin_ = 0;
  CatalogueChange pending_;
  std::vector<CatalogueObserver*> observers_;
};

// Holds an update bracket for a scope, also when the work inside throws.
class UpdateBracket {
 public:
  explicit UpdateBracket(Catalogue& catalogue) : catalogue_(catalogue) { catalogue_.BeginUpdate(); }
  ~UpdateBracket() { catalogue_.EndUpdate(); }
  UpdateBracket(const UpdateBracket&) = delete;
  UpdateBracket& operator=(const UpdateBracket&) = delete;

 private:
  Catalogue& catalogue_;
};

}  // namespace stampwright
