#pragma once

// The main window's secondary windows, each built the first time something needs it (its menu
// item, its shortcut, a code path) rather than at start-up, which then only pays for what it shows.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <typeindex>

namespace keldray {

class LazyWindows {
 public:
  // How to build the window of type T: make it (hidden) and wire the connections that need the
  // window itself. Connections that must stand from the start (a shortcut, a host callback) are
  // made by whoever adds the builder, and reach the window through Get.
  template <class T>
  void Add(std::function<T*()> build) {
    entries_[typeid(T)] = {[build = std::move(build)]() -> QWidget* { return build(); }, nullptr};
  }

  // What every window gets once built, after its own builder.
  void SetFinish(std::function<void(QWidget*)> finish) { finish_ = std::move(finish); }

  // The window, built now if this is its first use. T must have been added.
  template <class T>
  T& Get() {
    Entry& entry = entries_.at(typeid(T));
    if (!entry.window) {
      entry.window = entry.build();
      if (finish_) finish_(entry.window);
    }
    return *static_cast<T*>(entry.window.data());
  }

  // The window if it has been built, else null: for what only concerns a window already there.
  template <class T>
  T* IfBuilt() const {
    const auto it = entries_.find(typeid(T));
    return it == entries_.end() ? nullptr : static_cast<T*>(it->second.window.data());
  }

  // How many of the added windows have been built.
  int BuiltCount() const {
    int built = 0;
    for (const auto& [type, entry] : entries_) built += entry.window ? 1 : 0;
    return built;
  }

 private:
  struct Entry {
    std::function<QWidget*()> build;
    QPointer<QWidget> window;
  };
  std::map<std::type_index, Entry> entries_;
  std::function<void(QWidget*)> finish_;
};

}  // namespace keldray
