#pragma once
// The pools of the pooled chip views, one free list per view class.

#include "error/Error.h"
#include "utils/FreeList.h"

namespace match3::chipview {

// Never destroyed: a flying pickup may give its cloned view back during exit. Idle views hold
// no heap storage.
template <class T>
kestrel::FreeList<T>& Pool() {
    return kestrel::FreeList<T>::Immortal();
}

// Gives a live view back to its pool; a view given back twice raises "double free".
template <class T>
void GiveBack(T* view) {
    if (!kestrel::FreeList<T>::isLive(view))
        throw kestrel::Error("double free");
    view->destroy();
    Pool<T>().Give(view);
}

}  // namespace match3::chipview
