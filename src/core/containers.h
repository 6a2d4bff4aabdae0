#pragma once
// The installer's own collections: Vector, Array, List, Stack and the hash map of Buckets.
//
// Vector, Array and List answer one shared set of operations (Collection below): cursors, checked
// access by position, adding, removing, size and order. A checked access outside [0, count) ends
// the process with "Vector<type>[index]\nmax_index = count - 1", whichever container it was, so a
// bounds fault always names the element type. Positions are zero-based signed 32-bit values.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "core/fatal.h"
#include "core/string.h"

// The registry key handle type of <windows.h> (HKEY is "struct HKEY__*" there), declared so that
// the portable core can name Stack<HKEY>'s element type without including the Win32 headers.
struct HKEY__;

namespace qelu {

// ---- Element type names, as the fatal texts show them

template <class T>
struct TypeNameOf;  // each element type provides: static const char* Get()

template <class T>
const char* TypeName() {
  return TypeNameOf<T>::Get();
}

// Names a type by its spelling; use inside namespace qelu, after the type: QELU_TYPE_NAME(Foo);
#define QELU_TYPE_NAME(type)                   \
  template <>                                  \
  struct TypeNameOf<type> {                    \
    static const char* Get() { return #type; } \
  }

QELU_TYPE_NAME(int);
QELU_TYPE_NAME(unsigned);
QELU_TYPE_NAME(bool);
QELU_TYPE_NAME(String);
template <>
struct TypeNameOf<HKEY__*> {
  static const char* Get() { return "HKEY"; }
};

// Container templates are named by their spelling ("Vector"); an instance is named after it and
// its arguments, such as "List<Bucket<bool,String>>".
template <template <class...> class Template>
struct TemplateName;  // provides: static const char* Get()

#define QELU_TEMPLATE_NAME(name)               \
  template <>                                  \
  struct TemplateName<name> {                  \
    static const char* Get() { return #name; } \
  }

template <template <class...> class Template, class... Args>
struct TypeNameOf<Template<Args...>> {
  static const char* Get() {
    static const String kName = [] {
      const char* arguments[] = {TypeName<Args>()...};
      String text(TemplateName<Template>::Get());
      text += '<';
      for (const char* const& argument : arguments) {
        if (&argument != arguments) text += ',';
        text += argument;
      }
      text += '>';
      return text;
    }();
    return kName.c_str();
  }
};

// ---- Fatal ends and the random generator shared by every container

// "Vector<%s>[%d]\nmax_index = %d" with the index asked for and count - 1.
[[noreturn]] void IndexOutOfBounds(const char* type_name, int index, int count);
// "Stack<%s>::pop".
[[noreturn]] void PopOfEmptyStack(const char* type_name);

// The linear congruential generator behind the random choice: each step yields 15 bits.
class RandomChoice {
 public:
  int Step();
  // Three steps joined into a 31-bit number.
  int Next31();
  // A number below n; 0 when n < 2 (without a step).
  int IndexBelow(int n);

 private:
  uint32_t state_ = 1;
};

// The process-wide generator: never reseeded, so every run chooses the same sequence.
int RandomIndexBelow(int n);

// ---- The shared operations

// A position cursor of the indexed containers (Vector, Array).
struct IndexCursor {
  int Current;
  int Next;
  int Previous;
};

// Range-for support on top of the cursors: begin() starts a forward cursor, end() is null.
template <class Container, class Element>
class CursorIterator {
 public:
  CursorIterator(Container* container, Element* element, const typename Container::Cursor& cursor)
      : container_(container), element_(element), cursor_(cursor) {}
  Element& operator*() const { return *element_; }
  Element* operator->() const { return element_; }
  CursorIterator& operator++() {
    element_ = container_->Next(cursor_);
    return *this;
  }
  bool operator!=(const CursorIterator& other) const { return element_ != other.element_; }

 private:
  Container* container_;
  Element* element_;
  typename Container::Cursor cursor_;
};

// Derived provides, as const members that hand out mutable elements: SlotOf(i), NextOf(cursor),
// PreviousOf(cursor), StartForward(), StartBackward(); and as mutators: InsertCopy(pos, value or
// null), RemoveSpan(first, n), SetSize(n), Reserve(n), SwapSlots(i, j), MoveSlot(from, to),
// RotateBy(n) with 0 <= n < count, SortBy(less).
template <class Derived, class T>
class Collection {
 public:
  using Compare = int (*)(const T& a, const T& b);

  int Count() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }

  // ---- Cursors: each step returns the element or null at the end
  template <class Cursor>
  T* Next(Cursor& cursor) {
    return self().NextOf(cursor);
  }
  template <class Cursor>
  const T* Next(Cursor& cursor) const {
    return self().NextOf(cursor);
  }
  template <class Cursor>
  T* Previous(Cursor& cursor) {
    return self().PreviousOf(cursor);
  }
  template <class Cursor>
  const T* Previous(Cursor& cursor) const {
    return self().PreviousOf(cursor);
  }
  template <class Cursor>
  T* First(Cursor& cursor) {
    cursor = self().StartForward();
    return Next(cursor);
  }
  template <class Cursor>
  T* Last(Cursor& cursor) {
    cursor = self().StartBackward();
    return Previous(cursor);
  }
  auto begin() {
    auto cursor = self().StartForward();
    T* first = Next(cursor);
    return CursorIterator<Derived, T>(&self(), first, cursor);
  }
  auto end() { return CursorIterator<Derived, T>(&self(), nullptr, self().StartForward()); }
  auto begin() const {
    auto cursor = self().StartForward();
    const T* first = Next(cursor);
    return CursorIterator<const Derived, const T>(&self(), first, cursor);
  }
  auto end() const {
    return CursorIterator<const Derived, const T>(&self(), nullptr, self().StartForward());
  }

  // ---- Access
  T& At(int index) {
    CheckIndex(index);
    return *self().SlotOf(index);
  }
  const T& At(int index) const {
    CheckIndex(index);
    return *self().SlotOf(index);
  }
  T& operator[](int index) { return At(index); }
  const T& operator[](int index) const { return At(index); }
  T* Front() { return count_ > 0 ? self().SlotOf(0) : nullptr; }
  T* Back() { return count_ > 0 ? self().SlotOf(count_ - 1) : nullptr; }
  const T* Front() const { return count_ > 0 ? self().SlotOf(0) : nullptr; }
  const T* Back() const { return count_ > 0 ? self().SlotOf(count_ - 1) : nullptr; }
  // Chosen by the process-wide generator; 0 or 1 element need no choice.
  T* Random() {
    if (count_ == 0) return nullptr;
    return self().SlotOf(count_ < 2 ? 0 : RandomIndexBelow(count_));
  }

  // ---- Adding
  T& AddNew() { return self().InsertCopy(count_, nullptr); }
  T& Add(const T& value) { return self().InsertCopy(count_, &value); }
  // pos may be count (append).
  T& Insert(int pos, const T& value) {
    if (pos < 0 || pos > count_) IndexOutOfBounds(TypeName<T>(), pos, count_);
    return self().InsertCopy(pos, &value);
  }
  // The target is enlarged once, then the copies follow the source's iteration order; the source
  // may be this collection.
  template <class Source>
  void AppendAll(const Source& source) {
    int old_count = count_;
    int added = source.Count();
    self().SetSize(old_count + added);
    auto to = self().StartForward();
    for (int i = 0; i < old_count; ++i) Next(to);
    auto from = source.StartForward();
    for (int i = 0; i < added; ++i) *Next(to) = *source.Next(from);
  }

  // ---- Removing
  void RemoveAt(int index) {
    CheckIndex(index);
    self().RemoveSpan(index, 1);
  }
  // [first, last], clipped; an empty or reversed range does nothing.
  void RemoveRange(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, count_ - 1);
    if (first <= last) self().RemoveSpan(first, last - first + 1);
  }
  // The last n elements; all of them when n <= 0.
  void RemoveLast(int n) {
    if (n <= 0 || n >= count_) {
      Clear();
    } else {
      self().RemoveSpan(count_ - n, n);
    }
  }
  void Clear() {
    if (count_ > 0) self().RemoveSpan(0, count_);
  }

  // ---- Order
  void Swap(int i, int j) {
    CheckIndex(i);
    CheckIndex(j);
    if (i != j) self().SwapSlots(i, j);
  }
  // The element at from goes to to; those between shift by one.
  void Move(int from, int to) {
    CheckIndex(from);
    CheckIndex(to);
    if (from != to) self().MoveSlot(from, to);
  }
  // The element at position n (modulo count; negative n counts from the end) becomes the first.
  void Rotate(int n) {
    if (count_ < 2) return;
    n %= count_;
    if (n < 0) n += count_;
    self().RotateBy(n);
  }
  // Quicksort of the standard library; compare answers negative, 0 or positive.
  void Sort(Compare compare) {
    self().SortBy([compare](const T& a, const T& b) { return compare(a, b) < 0; });
  }

 protected:
  void CheckIndex(int index) const {
    if (index < 0 || index >= count_) IndexOutOfBounds(TypeName<T>(), index, count_);
  }
  Derived& self() { return static_cast<Derived&>(*this); }
  const Derived& self() const { return static_cast<const Derived&>(*this); }

  int32_t count_ = 0;
};

// Position cursors shared by Vector and Array.
template <class Derived, class T>
class IndexedCollection : public Collection<Derived, T> {
 public:
  using Cursor = IndexCursor;
  Cursor StartForward() const { return {-1, 0, -1}; }
  Cursor StartBackward() const { return {this->count_, this->count_, this->count_ - 1}; }
  T* NextOf(Cursor& cursor) const { return Step(cursor, cursor.Next); }
  T* PreviousOf(Cursor& cursor) const { return Step(cursor, cursor.Previous); }

 private:
  T* Step(Cursor& cursor, int to) const {
    if (to < 0 || to >= this->count_) return nullptr;
    cursor = {to, to + 1, to - 1};
    return this->self().SlotOf(to);
  }
};

// ---- Vector: separately allocated elements behind a block of pointers with free slots at both
// ends, so an element never moves while it is in the vector and both ends grow cheaply.

template <class T>
class Vector : public IndexedCollection<Vector<T>, T> {
  using Base = IndexedCollection<Vector<T>, T>;
  friend class Collection<Vector<T>, T>;
  friend Base;

 public:
  // Named here so that the members below need no this-> for it.
  using IndexedCollection<Vector<T>, T>::Count;
  Vector() = default;
  Vector(const Vector& other) { CopyFrom(other); }
  Vector(Vector&& other) noexcept { TakeFrom(other); }
  Vector& operator=(const Vector& other) {
    if (this != &other) {
      Release();
      CopyFrom(other);
    }
    return *this;
  }
  Vector& operator=(Vector&& other) noexcept {
    if (this != &other) {
      Release();
      TakeFrom(other);
    }
    return *this;
  }
  ~Vector() { Release(); }

  int Capacity() const { return capacity_; }
  // Index in the pointer block of element 0.
  int Start() const { return start_; }

  // Grows past the capacity, shrinks a block of more than 500 that is four times too large, or
  // recentres the live range when it would run past the end.
  void Reserve(int n) {
    n = std::max(n, Count());
    if (n > capacity_ || (n > 500 && int64_t{n} * 4 < capacity_)) {
      Reallocate(GrownCapacity(n), n / 4);
    } else if (start_ + n > capacity_) {
      Relocate((capacity_ - n) / 2);
    }
  }
  // New elements are default-constructed, surplus ones destroyed.
  void SetSize(int n) {
    n = std::max(n, 0);
    if (n < Count()) {
      RemoveSpan(n, Count() - n);
      return;
    }
    Reserve(n);
    while (Count() < n) block_[start_ + this->count_++] = new T();
  }

 private:
  T* SlotOf(int i) const { return block_[start_ + i]; }

  T& InsertCopy(int pos, const T* value) {
    T* element = value ? new T(*value) : new T();
    if (Count() == capacity_) Reserve(Count() + 1);
    int front = start_;
    int free = capacity_ - Count();
    T** base = block_ + start_;
    if (2 * front > free) {
      std::memmove(base - 1, base, pos * sizeof(T*));
      --start_;
    } else {
      std::memmove(base + pos + 1, base + pos, (Count() - pos) * sizeof(T*));
    }
    block_[start_ + pos] = element;
    ++this->count_;
    return *element;
  }

  void RemoveSpan(int first, int n) {
    T** base = block_ + start_;
    for (int i = first; i < first + n; ++i) delete base[i];
    int after = Count() - first - n;
    if (first < after) {
      std::memmove(base + n, base, first * sizeof(T*));
      start_ += n;
    } else {
      std::memmove(base + first, base + first + n, after * sizeof(T*));
    }
    this->count_ -= n;
    Reserve(Count());
  }

  void SwapSlots(int i, int j) { std::swap(block_[start_ + i], block_[start_ + j]); }
  void MoveSlot(int from, int to) {
    T** base = block_ + start_;
    if (from < to) {
      std::rotate(base + from, base + from + 1, base + to + 1);
    } else {
      std::rotate(base + to, base + from, base + from + 1);
    }
  }
  void RotateBy(int n) {
    int total = Count();
    T** block = NewBlock(GrownCapacity(total));
    int start = total / 4;
    std::memcpy(block + start, block_ + start_ + n, (total - n) * sizeof(T*));
    std::memcpy(block + start + total - n, block_ + start_, n * sizeof(T*));
    Adopt(block, GrownCapacity(total), start);
  }
  template <class Less>
  void SortBy(Less less) {
    std::sort(block_ + start_, block_ + start_ + Count(),
              [&less](const T* a, const T* b) { return less(*a, *b); });
  }

  // n + n/2 slots; a size whose block cannot exist is memory exhaustion.
  static int GrownCapacity(int n) {
    int64_t slots = int64_t{n} + n / 2;
    if (slots > 0x7FFFFFFF / static_cast<int64_t>(sizeof(T*))) {
      OutOfMemory(static_cast<size_t>(slots * sizeof(T*)));
    }
    return static_cast<int>(slots);
  }
  static T** NewBlock(int capacity) { return capacity > 0 ? new T*[capacity] : nullptr; }
  void Adopt(T** block, int capacity, int start) {
    delete[] block_;
    block_ = block;
    capacity_ = capacity;
    start_ = start;
  }
  void Reallocate(int capacity, int start) {
    T** block = NewBlock(capacity);
    if (Count() > 0) std::memcpy(block + start, block_ + start_, Count() * sizeof(T*));
    Adopt(block, capacity, start);
  }
  void Relocate(int start) {
    std::memmove(block_ + start, block_ + start_, Count() * sizeof(T*));
    start_ = start;
  }
  void CopyFrom(const Vector& other) {
    int n = other.Count();
    Reallocate(GrownCapacity(n), n / 4);
    for (int i = 0; i < n; ++i) block_[start_ + i] = new T(*other.SlotOf(i));
    this->count_ = n;
  }
  void TakeFrom(Vector& other) {
    std::swap(block_, other.block_);
    std::swap(capacity_, other.capacity_);
    std::swap(start_, other.start_);
    std::swap(this->count_, other.count_);
  }
  void Release() {
    for (int i = 0; i < Count(); ++i) delete SlotOf(i);
    Adopt(nullptr, 0, 0);
    this->count_ = 0;
  }

  int32_t start_ = 0;
  int32_t capacity_ = 0;
  T** block_ = nullptr;
};

// ---- Array: exactly count elements stored contiguously; every size change reallocates exactly,
// which keeps short lists compact.

template <class T>
class Array : public IndexedCollection<Array<T>, T> {
  using Base = IndexedCollection<Array<T>, T>;
  friend class Collection<Array<T>, T>;
  friend Base;

 public:
  // Named here so that the members below need no this-> for it.
  using IndexedCollection<Array<T>, T>::Count;
  Array() = default;
  Array(const Array& other) { Assign(other); }
  Array& operator=(const Array& other) {
    if (this != &other) Assign(other);
    return *this;
  }
  ~Array() { delete[] elements_; }

  // An array has no spare room to reserve.
  void Reserve(int) {}
  void SetSize(int n) { Rebuild(std::max(n, 0)); }

 private:
  T* SlotOf(int i) const { return elements_ + i; }

  // A block of exactly n elements receiving the first min(count, n) survivors.
  void Rebuild(int n) {
    T* block = n > 0 ? new T[n]() : nullptr;
    int keep = std::min(Count(), n);
    for (int i = 0; i < keep; ++i) block[i] = std::move(elements_[i]);
    delete[] elements_;
    elements_ = block;
    this->count_ = n;
  }
  T& InsertCopy(int pos, const T* value) {
    int n = Count();
    T* block = new T[n + 1]();
    if (value) block[pos] = *value;
    for (int i = 0; i < n; ++i) block[i < pos ? i : i + 1] = std::move(elements_[i]);
    delete[] elements_;
    elements_ = block;
    this->count_ = n + 1;
    return elements_[pos];
  }
  void RemoveSpan(int first, int n) {
    std::move(elements_ + first + n, elements_ + Count(), elements_ + first);
    Rebuild(Count() - n);
  }
  void SwapSlots(int i, int j) { std::swap(elements_[i], elements_[j]); }
  void MoveSlot(int from, int to) {
    if (from < to) {
      std::rotate(elements_ + from, elements_ + from + 1, elements_ + to + 1);
    } else {
      std::rotate(elements_ + to, elements_ + from, elements_ + from + 1);
    }
  }
  void RotateBy(int n) {
    int total = Count();
    T* block = new T[total]();
    for (int i = 0; i < total; ++i) block[i] = std::move(elements_[(i + n) % total]);
    delete[] elements_;
    elements_ = block;
  }
  template <class Less>
  void SortBy(Less less) {
    std::sort(elements_, elements_ + Count(), less);
  }
  void Assign(const Array& other) {
    T* block = other.Count() > 0 ? new T[other.Count()]() : nullptr;
    for (int i = 0; i < other.Count(); ++i) block[i] = other.elements_[i];
    delete[] elements_;
    elements_ = block;
    this->count_ = other.Count();
  }

  T* elements_ = nullptr;
};

// ---- List: doubly linked nodes owned by the list. Reordering relinks nodes, so an element keeps
// its address while it is in the list (the hash map's insertion chain relies on it).

template <class T>
class List : public Collection<List<T>, T> {
  friend class Collection<List<T>, T>;
  struct Node {
    Node* Previous = nullptr;
    Node* Next = nullptr;
    T Payload{};
  };

 public:
  // Named here so that the members below need no this-> for it.
  using Collection<List<T>, T>::Count;
  struct Cursor {
    Node* Current;
    Node* Next;
    Node* Previous;
  };

  List() = default;
  List(const List& other) { Append(other); }
  List& operator=(const List& other) {
    if (this != &other) {
      this->Clear();
      Append(other);
    }
    return *this;
  }
  ~List() { this->Clear(); }

  Cursor StartForward() const { return {nullptr, head_, nullptr}; }
  Cursor StartBackward() const { return {nullptr, nullptr, tail_}; }
  T* NextOf(Cursor& cursor) const { return Step(cursor, cursor.Next); }
  T* PreviousOf(Cursor& cursor) const { return Step(cursor, cursor.Previous); }

  // A list has no spare room to reserve.
  void Reserve(int) {}
  void SetSize(int n) {
    n = std::max(n, 0);
    if (n < Count()) {
      RemoveSpan(n, Count() - n);
    } else {
      while (Count() < n) InsertCopy(Count(), nullptr);
    }
  }
  // Removes the element with this address; false when it is not in this list.
  bool Remove(const T* element) {
    for (Node* node = head_; node; node = node->Next) {
      if (&node->Payload == element) {
        Unlink(node);
        return true;
      }
    }
    return false;
  }

 private:
  static T* Step(Cursor& cursor, Node* to) {
    if (!to) return nullptr;
    cursor = {to, to->Next, to->Previous};
    return &to->Payload;
  }
  Node* NodeAt(int i) const {
    Node* node;
    if (i < Count() / 2) {
      for (node = head_; i > 0; --i) node = node->Next;
    } else {
      for (node = tail_, i = Count() - 1 - i; i > 0; --i) node = node->Previous;
    }
    return node;
  }
  T* SlotOf(int i) const { return &NodeAt(i)->Payload; }

  T& InsertCopy(int pos, const T* value) {
    Node* node = value ? new Node{nullptr, nullptr, *value} : new Node();
    Node* after = pos < Count() ? NodeAt(pos) : nullptr;
    node->Next = after;
    node->Previous = after ? after->Previous : tail_;
    (node->Previous ? node->Previous->Next : head_) = node;
    (after ? after->Previous : tail_) = node;
    ++this->count_;
    return node->Payload;
  }
  void Unlink(Node* node) {
    (node->Previous ? node->Previous->Next : head_) = node->Next;
    (node->Next ? node->Next->Previous : tail_) = node->Previous;
    delete node;
    --this->count_;
  }
  void RemoveSpan(int first, int n) {
    Node* node = NodeAt(first);
    for (int i = 0; i < n; ++i) {
      Node* next = node->Next;
      Unlink(node);
      node = next;
    }
  }
  void Append(const List& other) {
    for (Node* node = other.head_; node; node = node->Next) InsertCopy(Count(), &node->Payload);
  }

  // Reordering: the nodes are taken out in order, permuted, and linked again.
  std::vector<Node*> Nodes() const {
    std::vector<Node*> nodes;
    nodes.reserve(Count());
    for (Node* node = head_; node; node = node->Next) nodes.push_back(node);
    return nodes;
  }
  void Relink(const std::vector<Node*>& nodes) {
    Node* previous = nullptr;
    for (Node* node : nodes) {
      node->Previous = previous;
      (previous ? previous->Next : head_) = node;
      previous = node;
    }
    previous->Next = nullptr;
    tail_ = previous;
  }
  void SwapSlots(int i, int j) {
    std::vector<Node*> nodes = Nodes();
    std::swap(nodes[i], nodes[j]);
    Relink(nodes);
  }
  void MoveSlot(int from, int to) {
    std::vector<Node*> nodes = Nodes();
    if (from < to) {
      std::rotate(nodes.begin() + from, nodes.begin() + from + 1, nodes.begin() + to + 1);
    } else {
      std::rotate(nodes.begin() + to, nodes.begin() + from, nodes.begin() + from + 1);
    }
    Relink(nodes);
  }
  void RotateBy(int n) {
    std::vector<Node*> nodes = Nodes();
    std::rotate(nodes.begin(), nodes.begin() + n, nodes.end());
    Relink(nodes);
  }
  template <class Less>
  void SortBy(Less less) {
    if (Count() < 2) return;
    std::vector<Node*> nodes = Nodes();
    std::sort(nodes.begin(), nodes.end(),
              [&less](const Node* a, const Node* b) { return less(a->Payload, b->Payload); });
    Relink(nodes);
  }

  Node* head_ = nullptr;
  Node* tail_ = nullptr;
};

// ---- Stack: last in, first out, on a Vector.

template <class T>
class Stack : public Vector<T> {
 public:
  void Push(const T& value) { this->Add(value); }
  // The top element, or null when the stack is empty.
  T* Top() { return this->Back(); }
  // Popping an empty stack is fatal.
  T Pop() {
    if (this->IsEmpty()) PopOfEmptyStack(TypeName<T>());
    T value = std::move(*this->Back());
    this->RemoveLast(1);
    return value;
  }
};

QELU_TEMPLATE_NAME(Vector);
QELU_TEMPLATE_NAME(Array);
QELU_TEMPLATE_NAME(List);
QELU_TEMPLATE_NAME(Stack);

// ---- The hash map of V by K: one List of Buckets per hash bucket, and every entry also on a
// chain in insertion order, which is the order of iteration whatever the hashing does.

// The hash of a String key: String's hash, the additive archive checksum (seeded with 0x79E2BC9D)
// over the key's bytes.
uint32_t HashKey(const String& key);

// The bucket of a map that was never sized.
inline constexpr int kInvalidBucket = -2147483647 - 1;

template <class V, class K>
struct Bucket {
  K Key{};
  List<Bucket>* Chain = nullptr;  // the bucket list that holds this entry
  Bucket* Next = nullptr;         // insertion order
  Bucket* Previous = nullptr;
  V Value{};
};

QELU_TEMPLATE_NAME(Bucket);

template <class V, class K>
class HashMap {
 public:
  using Entry = Bucket<V, K>;
  struct Cursor {
    Entry* Current;
    Entry* Next;
    Entry* Previous;
  };

  HashMap() = default;
  // Entries point into their lists and into each other; a map is never copied.
  HashMap(const HashMap&) = delete;
  HashMap& operator=(const HashMap&) = delete;

  int Count() const { return count_; }
  int BucketCount() const { return bucket_count_; }

  // Empties the map and gives it n buckets (n < 0 counts as 0); this is also the first sizing.
  void Reset(int n) {
    Clear();
    bucket_count_ = std::max(n, 0);
    buckets_.SetSize(bucket_count_);
  }
  int BucketOf(const K& key) const {
    if (bucket_count_ <= 0) return kInvalidBucket;
    return static_cast<int>(HashKey(key) % static_cast<uint32_t>(bucket_count_));
  }
  // True when the key was added, false when it was present and only its value was replaced. The
  // map must have been sized (a never-reset map has no bucket to put the key in).
  bool Set(const K& key, const V& value) {
    List<Entry>& list = buckets_.At(BucketOf(key));
    if (Entry* entry = FindIn(list, key)) {
      entry->Value = value;
      return false;
    }
    Entry& entry = list.AddNew();
    entry.Key = key;
    entry.Chain = &list;
    entry.Value = value;
    entry.Previous = last_;
    (last_ ? last_->Next : first_) = &entry;
    last_ = &entry;
    ++count_;
    return true;
  }
  // The value stored for key, or null.
  V* Find(const K& key) {
    if (bucket_count_ <= 0) return nullptr;
    Entry* entry = FindIn(buckets_.At(BucketOf(key)), key);
    return entry ? &entry->Value : nullptr;
  }
  // The last n entries in insertion order; all of them (the buckets stay) when n <= 0.
  void RemoveLast(int n) {
    if (n <= 0 || n >= count_) {
      Clear();
      return;
    }
    while (n-- > 0) {
      Entry* entry = last_;
      last_ = entry->Previous;
      last_->Next = nullptr;
      --count_;
      entry->Chain->Remove(entry);
    }
  }
  void Clear() {
    for (List<Entry>& list : buckets_) list.Clear();
    first_ = last_ = nullptr;
    count_ = 0;
  }

  // ---- Cursors over the insertion chain
  Cursor StartForward() const { return {nullptr, first_, nullptr}; }
  Cursor StartBackward() const { return {nullptr, nullptr, last_}; }
  Entry* Next(Cursor& cursor) const { return Step(cursor, cursor.Next); }
  Entry* Previous(Cursor& cursor) const { return Step(cursor, cursor.Previous); }
  Entry* First(Cursor& cursor) const {
    cursor = StartForward();
    return Next(cursor);
  }
  Entry* Last(Cursor& cursor) const {
    cursor = StartBackward();
    return Previous(cursor);
  }
  CursorIterator<const HashMap, Entry> begin() const {
    Cursor cursor = StartForward();
    Entry* first = Next(cursor);
    return {this, first, cursor};
  }
  CursorIterator<const HashMap, Entry> end() const { return {this, nullptr, StartForward()}; }

 private:
  static Entry* Step(Cursor& cursor, Entry* to) {
    if (!to) return nullptr;
    cursor = {to, to->Next, to->Previous};
    return to;
  }
  static Entry* FindIn(List<Entry>& list, const K& key) {
    for (Entry& entry : list) {
      if (entry.Key == key) return &entry;
    }
    return nullptr;
  }

  int32_t count_ = 0;
  int32_t bucket_count_ = 0;
  Vector<List<Entry>> buckets_;
  Entry* first_ = nullptr;
  Entry* last_ = nullptr;
};

}  // namespace qelu
