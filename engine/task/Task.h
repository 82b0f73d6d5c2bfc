#pragma once
// Task<T>: a coroutine on the main loop. It starts at once and runs to its first real suspension; awaiting a
// finished task continues at once. Dropping a task that still runs detaches it: it goes on by itself, and
// an error nobody observed is written to the error log once. A task's waits are bound to the engine object
// that started it; when that object is gone at a resumption, the task ends with MissingReferenceError.
#include "engine/core/Error.h"
#include "engine/core/Handle.h"

#include <coroutine>
#include <cstddef>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace engine {

// A wait was cancelled through its token. Callers can tell it from other errors by its type.
class CancelledError : public Error {
public:
    CancelledError() : Error("the operation was cancelled") {}
    const char* TypeName() const noexcept override { return "CancelledError"; }
};

namespace detail {

void LogUnobserved(const std::exception_ptr& error);

// Every coroutine frame that has not finished is linked here, so that a runtime shutting down can free
// the frames that still wait.
struct PromiseBase {
    PromiseBase();
    // A coroutine whose first parameter is an engine object (the object of a member coroutine, or the object
    // a free coroutine takes first by reference) has its waits bound to that object.
    template <typename First, typename... Rest>
    explicit PromiseBase(First& first, Rest&...) : PromiseBase() {
        if constexpr (std::is_base_of_v<Object, std::remove_cv_t<First>>) {
            boundTo = Handle<Object>(static_cast<const Object*>(&first));
        }
    }
    ~PromiseBase();
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;

    // Coroutine frames are kept for reuse in free lists by size, so that coroutines started again and again
    // (a hit, a countdown, a pooled item's wait) allocate nothing once the game is warm. Sanitizer builds
    // allocate each frame afresh, so that a use after the frame's end is still caught.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    void Unlink();
    static void DestroyAllSuspended();
    static size_t LiveCount();

    // True when the object the waits are bound to has died: the frame must not run on.
    bool OwnerGone() const { return !boundTo.IsEmpty() && !boundTo.IsAlive(); }

    std::coroutine_handle<> self;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    // The object this task's waits are bound to; empty for a task bound to nothing.
    Handle<Object> boundTo;
    // The Task that holds this frame, and how to make it let go when the frame is freed at shutdown.
    void* holder = nullptr;
    void (*orphan)(void* holder) = nullptr;
    bool detached = false;
    bool observed = false;
    PromiseBase* prev = nullptr;
    PromiseBase* next = nullptr;
    bool linked = false;

    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> handle) noexcept {
            return Finish(handle.promise());
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

private:
    static std::coroutine_handle<> Finish(PromiseBase& promise) noexcept;
};

// Taken by every wait when it suspends, checked when it resumes: a wait whose task's object died ends the
// task with MissingReferenceError before any of its code runs again, so nothing reads the freed object.
class OwnerCheck {
public:
    template <typename P>
    void Capture(std::coroutine_handle<P> waiter) noexcept {
        if constexpr (std::is_base_of_v<PromiseBase, P>) {
            waiter_ = &waiter.promise();
        }
    }
    void ThrowIfOwnerGone() const;

private:
    const PromiseBase* waiter_ = nullptr;
};

template <typename T>
struct Promise : PromiseBase {
    using PromiseBase::PromiseBase;
    std::optional<T> value;
    template <typename U>
    void return_value(U&& result) {
        value.emplace(std::forward<U>(result));
    }
};

template <>
struct Promise<void> : PromiseBase {
    using PromiseBase::PromiseBase;
    void return_void() noexcept {}
};

} // namespace detail

template <typename T = void>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::Promise<T> {
        using detail::Promise<T>::Promise;
        Task get_return_object() {
            auto handle = std::coroutine_handle<promise_type>::from_promise(*this);
            this->self = handle;
            return Task(handle);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() = default; // an already-completed Task<void>
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) { Adopt(); }
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Release();
            handle_ = std::exchange(other.handle_, nullptr);
            Adopt();
        }
        return *this;
    }
    ~Task() { Release(); }

    // A finished Task<void> that needs no coroutine frame.
    static Task Completed() requires std::is_void_v<T> { return Task(); }

    bool IsDone() const { return !handle_ || handle_.done(); }
    bool IsFaulted() const { return handle_ && handle_.done() && Promise().error != nullptr; }

    // The result of a finished task; rethrows its error.
    decltype(auto) Result() {
        if (!IsDone()) {
            throw InvalidOperationError("the task has not finished");
        }
        return TakeResult();
    }

    // Lets the task run on by itself; an error it ends with goes to the error log.
    void Forget() { Release(); }

    // The awaiter keeps the frame, not this Task: the Task may live in an object that dies while it is
    // awaited.
    struct Awaiter {
        Handle awaited;
        detail::OwnerCheck owner;
        bool await_ready() const noexcept { return !awaited || awaited.done(); }
        template <typename P>
        void await_suspend(std::coroutine_handle<P> waiter) noexcept {
            owner.Capture(waiter);
            awaited.promise().continuation = waiter;
        }
        decltype(auto) await_resume() {
            FreeIfLetGo freeing{awaited};
            if (awaited) {
                awaited.promise().observed = true;
            }
            owner.ThrowIfOwnerGone();
            return TakeResult(awaited);
        }
    };
    Awaiter operator co_await() noexcept { return Awaiter{handle_, {}}; }

private:
    explicit Task(Handle handle) : handle_(handle) { Adopt(); }

    promise_type& Promise() const { return handle_.promise(); }

    // Frees an awaited frame whose Task let go of it while it was awaited, once its result has been taken.
    struct FreeIfLetGo {
        Handle handle;
        ~FreeIfLetGo() {
            if (handle && handle.promise().holder == nullptr) {
                handle.destroy();
            }
        }
    };

    void Adopt() {
        if (handle_) {
            Promise().holder = this;
            Promise().orphan = [](void* holder) {
                static_cast<Task*>(holder)->handle_ = nullptr;
            };
        }
    }

    decltype(auto) TakeResult() { return TakeResult(handle_); }

    static decltype(auto) TakeResult(Handle handle) {
        if constexpr (std::is_void_v<T>) {
            if (handle) {
                handle.promise().observed = true;
                if (handle.promise().error) {
                    std::rethrow_exception(handle.promise().error);
                }
            }
        } else {
            promise_type& promise = handle.promise();
            promise.observed = true;
            if (promise.error) {
                std::rethrow_exception(promise.error);
            }
            return std::move(*promise.value);
        }
    }

    void Release() {
        if (!handle_) {
            return;
        }
        promise_type& promise = Promise();
        promise.holder = nullptr;
        if (handle_.done()) {
            if (promise.error && !promise.observed) {
                detail::LogUnobserved(promise.error);
            }
            handle_.destroy();
        } else {
            promise.detached = true;
        }
        handle_ = nullptr;
    }

    Handle handle_;
};

} // namespace engine
