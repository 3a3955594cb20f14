#pragma once

#include "lib/sorvane/SorvanePtrArrayBase.h"

template <class P>
class SorvanePtrArray;

// A typed pointer array that owns its items: the destructor deletes every
// item that is not null.
template <class T>
class SorvanePtrArray<T*> : public SorvanePtrArrayBase {
public:
  SorvanePtrArray() = default;
  SorvanePtrArray(long initial, long step) : SorvanePtrArrayBase(initial, step) {}
  ~SorvanePtrArray() override
  {
    for (int32 i = 0; i < CountItems(); i++)
      delete (*this)[i];
  }

  T* operator[](long i) const { return static_cast<T*>(SorvanePtrArrayBase::operator[](i)); }
  void AddItem(T* item) { SorvanePtrArrayBase::AddItem(item); }
};
