#pragma once
// Task<T>: a coroutine on the main loop. It starts at once and runs to its first real suspension; awaiting a
// finished task continues at once. Dropping a task that still runs detaches it: it goes on by itself, and
// an error nobody observed is written to the error log once.
#include "engine/core/Error.h"

#include <coroutine>
#include <exception>
#include <optional>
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
    ~PromiseBase();
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;

    void Unlink();
    static void DestroyAllSuspended();
    static size_t LiveCount();

    std::coroutine_handle<> self;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;
    // The Task that owns this frame, and how to make it let go when the frame is freed at shutdown.
    void* owner = nullptr;
    void (*orphan)(void* owner) = nullptr;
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

template <typename T>
struct Promise : PromiseBase {
    std::optional<T> value;
    template <typename U>
    void return_value(U&& result) {
        value.emplace(std::forward<U>(result));
    }
};

template <>
struct Promise<void> : PromiseBase {
    void return_void() noexcept {}
};

} // namespace detail

template <typename T = void>
class [[nodiscard]] Task {
public:
    struct promise_type : detail::Promise<T> {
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

    auto operator co_await() noexcept {
        struct Awaiter {
            Task& task;
            bool await_ready() const noexcept { return task.IsDone(); }
            void await_suspend(std::coroutine_handle<> waiter) noexcept {
                task.Promise().continuation = waiter;
            }
            decltype(auto) await_resume() { return task.TakeResult(); }
        };
        return Awaiter{*this};
    }

private:
    explicit Task(Handle handle) : handle_(handle) { Adopt(); }

    promise_type& Promise() const { return handle_.promise(); }

    void Adopt() {
        if (handle_) {
            Promise().owner = this;
            Promise().orphan = [](void* owner) {
                static_cast<Task*>(owner)->handle_ = nullptr;
            };
        }
    }

    decltype(auto) TakeResult() {
        if constexpr (std::is_void_v<T>) {
            if (handle_) {
                Promise().observed = true;
                if (Promise().error) {
                    std::rethrow_exception(Promise().error);
                }
            }
        } else {
            Promise().observed = true;
            if (Promise().error) {
                std::rethrow_exception(Promise().error);
            }
            return std::move(*Promise().value);
        }
    }

    void Release() {
        if (!handle_) {
            return;
        }
        promise_type& promise = Promise();
        promise.owner = nullptr;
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
