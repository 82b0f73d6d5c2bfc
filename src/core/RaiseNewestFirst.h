#pragma once
// The raise walk that both notification families share: newest registration first, over the live list.
#include <cstddef>

namespace CORE::Events::Base {

// The count is read once, so a listener registered during the walk waits for the next raise, and a
// listener that unregisters itself leaves every older one to be called. A response that unregisters
// others can leave the next position past the end: such positions are skipped and the walk goes on down.
// Each entry is copied out before its call, since the call may change the list.
template <typename List, typename Call>
void RaiseNewestFirst(const List& listeners, Call call) {
    for (size_t i = listeners.size(); i-- > 0;) {
        if (i < listeners.size()) {
            const auto entry = listeners[i];
            call(entry);
        }
    }
}

} // namespace CORE::Events::Base
