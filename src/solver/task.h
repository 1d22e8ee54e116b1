#pragma once

// A coroutine that returns one value, so that the solver can write each candidate's search as
// plain code which stops at every trial and is taken up again once a batch of trials has run.
//
// Awaiting a Task runs it until it returns and hands back its value. A trial is awaited with an
// awaiter that notes where to come back to and returns control to whoever resumed the coroutine.
// Frames come from a small per-thread pool: a search makes a few hundred of them.

#include <coroutine>
#include <cstddef>
#include <exception>
#include <new>
#include <utility>
#include <vector>

namespace keldray {

class FramePool {
 public:
  static void* Get(std::size_t size) {
    if (size > kBlock) return ::operator new(size);
    std::vector<void*>& free = Free();
    if (free.empty()) return ::operator new(kBlock);
    void* block = free.back();
    free.pop_back();
    return block;
  }
  static void Put(void* block, std::size_t size) {
    if (size > kBlock) return ::operator delete(block);
    Free().push_back(block);
  }

 private:
  static constexpr std::size_t kBlock = 1024;
  // Blocks are kept for the thread's next search; a handful is ever in use at once.
  static std::vector<void*>& Free() {
    struct List {
      std::vector<void*> blocks;
      ~List() {
        for (void* block : blocks) ::operator delete(block);
      }
    };
    thread_local List list;
    return list.blocks;
  }
};

template <class T>
class [[nodiscard]] Task {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    T value{};
    std::coroutine_handle<> caller = std::noop_coroutine();

    Task get_return_object() { return Task(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
      struct BackToCaller {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle done) noexcept { return done.promise().caller; }
        void await_resume() noexcept {}
      };
      return BackToCaller{};
    }
    void return_value(T result) { value = std::move(result); }
    void unhandled_exception() { std::terminate(); }

    static void* operator new(std::size_t size) { return FramePool::Get(size); }
    static void operator delete(void* frame, std::size_t size) { FramePool::Put(frame, size); }
  };

  Task() = default;
  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() {
    if (handle_) handle_.destroy();
  }

  // For the outermost task: runs it up to its first stop (or to its end).
  void Start() { handle_.resume(); }
  bool Done() const { return handle_.done(); }
  const T& Result() const { return handle_.promise().value; }

  // Awaited from another coroutine: runs this one, then comes back with its value.
  bool await_ready() const noexcept { return false; }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> caller) noexcept {
    handle_.promise().caller = caller;
    return handle_;
  }
  T await_resume() { return std::move(handle_.promise().value); }

 private:
  explicit Task(Handle handle) : handle_(handle) {}
  Handle handle_;
};

}  // namespace keldray
