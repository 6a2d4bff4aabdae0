/*
 * Exercises the qelu containers. Typed tests run one set of expectations over Vector, Array and
 * List, and further tests cover fatal exits on bad indices and empty stacks, type names, Vector's
 * capacity and start arithmetic, the hash map and the random generator. Numbers fills a container
 * with 0 to n-1 through Add, and Text reads it back through range-for as a digit string, so most
 * expectations compare short strings. Death tests expect the process to exit with code 1 and print
 * a message that EXPECT_EXIT matches against stderr as a regular expression.
 */
#include "core/containers.h"

#include <gtest/gtest.h>

#include <string>

namespace qelu {

// Registered with QELU_TYPE_NAME so that TypeName of a Vector of it spells out its own name.
struct ContainersTestRecord {
  int Value = 0;
};
QELU_TYPE_NAME(ContainersTestRecord);

namespace {

// Fills a fresh container with 0 through n-1 in order by Add; an n of 0 or less leaves it empty.
template <class C>
C Numbers(int n) {
  C c;
  for (int i = 0; i < n; ++i) c.Add(i);
  return c;
}

// Concatenates the decimal values in iteration order; the tests keep values to one digit, so each
// character is one element.
template <class C>
std::string Text(const C& c) {
  std::string text;
  for (const int& i : c) text += std::to_string(i);
  return text;
}

// ---- Operations every container answers alike

template <class C>
class CollectionTest : public testing::Test {};
using Collections = testing::Types<Vector<int>, Array<int>, List<int>>;
TYPED_TEST_SUITE(CollectionTest, Collections);

// Rotation moves the first By elements to the end, taking By modulo Count. On five elements, 7
// acts as 2 and -2 as 3, so each pair of cases gives the same left rotation of 01234. A count of
// zero leaves an empty container unchanged.
TYPED_TEST(CollectionTest, RotationTakesTheCountModuloAndBothDirections) {
  struct Case {
    int Count, By;
    const char* Expected;
  } cases[] = {
      {5, 2, "23401"}, {5, 7, "23401"}, {5, -2, "34012"}, {5, 3, "34012"},
      {5, 0, "01234"}, {5, 5, "01234"}, {1, 3, "0"},      {0, 3, ""},
  };
  for (const Case& c : cases) {
    TypeParam numbers = Numbers<TypeParam>(c.Count);
    numbers.Rotate(c.By);
    EXPECT_EQ(Text(numbers), c.Expected) << c.Count << " by " << c.By;
  }
}

// First and Last form an inclusive index range clipped to 0..Count-1, so -5..1 becomes 0..1 and
// leaves 234. A range with First above Last, or one lying wholly past the end, removes nothing.
TYPED_TEST(CollectionTest, RemoveRangeIsClippedAndIgnoresReversedRanges) {
  struct Case {
    int First, Last;
    const char* Expected;
  } cases[] = {
      {1, 2, "034"}, {-5, 1, "234"}, {3, 99, "012"}, {3, 2, "01234"}, {9, 12, "01234"},
  };
  for (const Case& c : cases) {
    TypeParam numbers = Numbers<TypeParam>(5);
    numbers.RemoveRange(c.First, c.Last);
    EXPECT_EQ(Text(numbers), c.Expected) << c.First << ".." << c.Last;
  }
}

// RemoveLast(2) drops the two highest indices, while 0 or a negative count empties the container.
TYPED_TEST(CollectionTest, RemoveLastTakesAllWhenCountIsNotPositive) {
  TypeParam numbers = Numbers<TypeParam>(5);
  numbers.RemoveLast(2);
  EXPECT_EQ(Text(numbers), "012");
  numbers.RemoveLast(0);
  EXPECT_EQ(numbers.Count(), 0);
  numbers = Numbers<TypeParam>(3);
  numbers.RemoveLast(-1);
  EXPECT_EQ(numbers.Count(), 0);
}

TYPED_TEST(CollectionTest, InsertSwapMoveAndSort) {
  TypeParam numbers = Numbers<TypeParam>(5);
  numbers.Insert(0, 7);
  // Insert accepts an index equal to Count and appends there, so Insert(6, 8) on six elements puts
  // 8 last.
  numbers.Insert(6, 8);
  numbers.Insert(3, 9);
  EXPECT_EQ(Text(numbers), "70192348");
  numbers.Swap(0, 7);
  EXPECT_EQ(Text(numbers), "80192347");
  // Move takes the element out of its index and places it at the target: the 0 at index 1 of
  // 80192347 lands at index 4.
  numbers.Move(1, 4);
  EXPECT_EQ(Text(numbers), "81920347");
  numbers.Move(5, 0);
  EXPECT_EQ(Text(numbers), "38192047");
  // The comparator returns an int sign rather than a bool; b - a is negative when a is larger,
  // which sorts in descending order.
  numbers.Sort([](const int& a, const int& b) { return b - a; });
  EXPECT_EQ(Text(numbers), "98743210");
  numbers.RemoveAt(2);
  EXPECT_EQ(Text(numbers), "9843210");
}

// Growing adds default-constructed ints, which read as 0, and a negative size is treated as zero.
TYPED_TEST(CollectionTest, SetSizeDefaultConstructsAndDestroys) {
  TypeParam numbers = Numbers<TypeParam>(3);
  numbers.SetSize(5);
  EXPECT_EQ(Text(numbers), "01200");
  numbers.SetSize(2);
  EXPECT_EQ(Text(numbers), "01");
  numbers.SetSize(-4);
  EXPECT_EQ(numbers.Count(), 0);
}

TYPED_TEST(CollectionTest, AppendAllCopiesInSourceOrderEvenFromItself) {
  TypeParam numbers = Numbers<TypeParam>(3);
  numbers.AppendAll(Numbers<List<int>>(2));
  EXPECT_EQ(Text(numbers), "01201");
  // Appending a container to itself copies only the elements present when the call starts, so five
  // elements become ten in their original order.
  numbers.AppendAll(numbers);
  EXPECT_EQ(Text(numbers), "0120101201");
  TypeParam copy = numbers;
  EXPECT_EQ(Text(copy), "0120101201");
}

// First and Last position the cursor and return a pointer to the element; Next and Previous return
// null once they run off either end, which ends both loops.
TYPED_TEST(CollectionTest, CursorsRunBothWays) {
  TypeParam numbers = Numbers<TypeParam>(3);
  typename TypeParam::Cursor cursor;
  std::string forward, backward;
  for (int* i = numbers.First(cursor); i; i = numbers.Next(cursor)) forward += std::to_string(*i);
  for (int* i = numbers.Last(cursor); i; i = numbers.Previous(cursor)) {
    backward += std::to_string(*i);
  }
  EXPECT_EQ(forward, "012");
  EXPECT_EQ(backward, "210");
  TypeParam empty;
  EXPECT_EQ(empty.First(cursor), nullptr);
  EXPECT_EQ(empty.Last(cursor), nullptr);
  EXPECT_EQ(empty.Front(), nullptr);
  EXPECT_EQ(empty.Random(), nullptr);
  EXPECT_EQ(*numbers.Front(), 0);
  EXPECT_EQ(*numbers.Back(), 2);
}

// Random returns a pointer into the container, so with one element it is the same address as
// Front.
TYPED_TEST(CollectionTest, RandomOfOneElementIsThatElement) {
  TypeParam one = Numbers<TypeParam>(1);
  EXPECT_EQ(one.Random(), one.Front());
  TypeParam many = Numbers<TypeParam>(9);
  int* chosen = many.Random();
  ASSERT_NE(chosen, nullptr);
  EXPECT_LT(*chosen, 9);
}

// ---- Bounds and stack fatal ends

using ContainersDeathTest = testing::Test;

TEST(ContainersDeathTest, OutOfRangeNamesTypeIndexAndMaxIndex) {
  Vector<String> strings;
  strings.Add("a");
  strings.Add("b");
  strings.Add("c");
  // The message gives the container type, the bad index and max_index, which is Count - 1; the
  // brackets are escaped because EXPECT_EXIT reads the pattern as a regular expression.
  EXPECT_EXIT(strings.At(3), testing::ExitedWithCode(1), "Vector<String>\\[3\\]\nmax_index = 2");
  EXPECT_EXIT(strings[-1], testing::ExitedWithCode(1), "Vector<String>\\[-1\\]\nmax_index = 2");
  Array<String> array;
  // Array and List report under the Vector<...> name, and an empty container shows max_index -1.
  EXPECT_EXIT(array.At(0), testing::ExitedWithCode(1), "Vector<String>\\[0\\]\nmax_index = -1");
  List<int> list = Numbers<List<int>>(2);
  EXPECT_EXIT(list.Swap(0, 2), testing::ExitedWithCode(1), "Vector<int>\\[2\\]\nmax_index = 1");
  // Insert allows an index up to Count, so on two elements 3 is out of range while 2 would append.
  EXPECT_EXIT(list.Insert(3, 0), testing::ExitedWithCode(1), "Vector<int>\\[3\\]\nmax_index = 1");
}

TEST(ContainersDeathTest, PopOfEmptyStackNamesTheType) {
  Stack<HKEY__*> keys;
  // The name printed for a stack of HKEY__* is Stack<HKEY>.
  EXPECT_EXIT(keys.Pop(), testing::ExitedWithCode(1), "Stack<HKEY>::pop");
  Stack<String> paths;
  paths.Push("x");
  EXPECT_EQ(paths.Pop(), "x");
  EXPECT_EXIT(paths.Pop(), testing::ExitedWithCode(1), "Stack<String>::pop");
}

TEST(ContainersDeathTest, SetOnANeverResetMapEnds) {
  HashMap<bool, String> map;
  // Set on a map with no buckets reaches a bucket index of the lowest int, the value BucketOf
  // gives before Reset. That index then fails the bounds check of the empty bucket vector.
  EXPECT_EXIT(map.Set("key", true), testing::ExitedWithCode(1),
              "Vector<List<Bucket<bool,String>>>\\[-2147483648\\]\nmax_index = -1");
}

TEST(Containers, TypeNamesOfNestedInstances) {
  // Nested names carry no space after commas; the extra parentheses stop the macro from splitting
  // its arguments at the template comma.
  EXPECT_STREQ((TypeName<List<Bucket<bool, String>>>()), "List<Bucket<bool,String>>");
  EXPECT_STREQ(TypeName<Vector<Array<String>>>(), "Vector<Array<String>>");
  EXPECT_STREQ((TypeName<List<Bucket<int, int>>>()), "List<Bucket<int,int>>");
  EXPECT_STREQ(TypeName<Stack<int>>(), "Stack<int>");
  EXPECT_STREQ(TypeName<Vector<ContainersTestRecord>>(), "Vector<ContainersTestRecord>");
}

TEST(Containers, StackIsLastInFirstOut) {
  Stack<int> positions;
  // Top is null on an empty stack, whereas Pop on an empty stack ends the process.
  EXPECT_EQ(positions.Top(), nullptr);
  positions.Push(1);
  positions.Push(2);
  EXPECT_EQ(*positions.Top(), 2);
  EXPECT_EQ(positions.Pop(), 2);
  EXPECT_EQ(positions.Pop(), 1);
  EXPECT_TRUE(positions.IsEmpty());
}

// ---- Vector's block of pointers

TEST(Vector, GrowsByHalfAgainWithAQuarterInFront) {
  Vector<int> v;
  int capacities[8];
  for (int i = 0; i < 8; ++i) {
    v.Add(i);
    capacities[i] = v.Capacity();
  }
  // Each growth reserves n + n/2 for the needed n: 2 gives 3, 4 gives 6 and 7 gives 10.
  // Reserve(2000) likewise gives 3000, with the start at 2000/4 = 500, the quarter in front.
  EXPECT_EQ(std::vector<int>(capacities, capacities + 8),
            (std::vector<int>{1, 3, 3, 6, 6, 6, 10, 10}));
  v.Reserve(2000);
  EXPECT_EQ(v.Capacity(), 3000);
  EXPECT_EQ(v.Start(), 500);
  EXPECT_EQ(Text(v), "01234567");
}

TEST(Vector, ShrinksOnlyAboveFiveHundredAndBelowAQuarter) {
  Vector<int> v;
  v.Reserve(2000);
  v.SetSize(10);
  ASSERT_EQ(v.Capacity(), 3000);
  v.Reserve(10);
  EXPECT_EQ(v.Capacity(), 3000);  // 10 is not above 500
  v.Reserve(400);
  EXPECT_EQ(v.Capacity(), 3000);
  // 749 is above 500 and below 3000/4 = 750, so the block is rebuilt at 749 + 749/2 = 1123 with
  // start 749/4 = 187, keeping all 10 elements.
  v.Reserve(749);
  EXPECT_EQ(v.Capacity(), 749 + 374);
  EXPECT_EQ(v.Start(), 749 / 4);
  EXPECT_EQ(v.Count(), 10);

  Vector<int> shrinking;
  shrinking.Reserve(2000);
  shrinking.SetSize(2000);
  shrinking.RemoveLast(1400);  // 600 left: more than 500 and below 3000 / 4
  // The shrink sizes from the remaining 600: 600 + 300 = 900, with start 600/4 = 150.
  EXPECT_EQ(shrinking.Capacity(), 900);
  EXPECT_EQ(shrinking.Start(), 150);
  shrinking.RemoveLast(500);
  // The 100 left is not above 500, so no shrink follows.
  EXPECT_EQ(shrinking.Capacity(), 900);
}

TEST(Vector, ReserveRecentresARangeThatWouldRunPastTheEnd) {
  Vector<int> v;
  v.Reserve(2000);
  for (int i = 0; i < 10; ++i) v.Add(i);
  ASSERT_EQ(v.Start(), 500);
  // From start 500, a range of 2700 would end at 3200, past the 3000 slots. The block is kept and
  // the start moves to 150, which is (3000 - 2700) / 2.
  v.Reserve(2700);
  EXPECT_EQ(v.Capacity(), 3000);
  EXPECT_EQ(v.Start(), 150);
  EXPECT_EQ(Text(v), "0123456789");
}

TEST(Vector, InsertionShiftsTowardTheEndWithMoreFreeRoom) {
  Vector<int> v;
  v.Reserve(8);  // capacity 12, start 2
  for (int i = 0; i < 4; ++i) v.Add(i);
  ASSERT_EQ(v.Start(), 2);
  v.Insert(1, 9);  // 2 in front of 8 free: the tail moves back
  EXPECT_EQ(v.Start(), 2);
  EXPECT_EQ(Text(v), "09123");
  Vector<int> front_heavy;
  front_heavy.Reserve(8);  // capacity 12, start 2
  front_heavy.SetSize(8);
  front_heavy.RemoveAt(0);  // the short side closes the gap: start 3, one free slot behind
  ASSERT_EQ(front_heavy.Start(), 3);
  front_heavy.Insert(7, 5);  // 3 in front of 5 free: the head moves forward
  EXPECT_EQ(front_heavy.Start(), 2);
  EXPECT_EQ(Text(front_heavy), "00000005");
}

TEST(Vector, FrontInsertionNeverMovesAnElement) {
  Vector<int> v;
  std::vector<int*> addresses;
  // Insert returns a reference to the stored element; because the block holds pointers, front
  // insertion shifts pointers and leaves the ints where they are.
  for (int i = 0; i < 1000; ++i) addresses.push_back(&v.Insert(0, i));
  ASSERT_EQ(v.Count(), 1000);
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(&v[999 - i], addresses[i]);
    EXPECT_EQ(v[999 - i], i);
  }
  v.Rotate(300);
  v.Sort([](const int& a, const int& b) { return a - b; });
  // Rotate and Sort also reorder only pointers, so after an ascending sort v[i] is i again and
  // sits at the address recorded when i was inserted.
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(&v[i], addresses[i]);
}

TEST(Vector, RotationAndCopyBuildAFreshBlock) {
  Vector<int> v = Numbers<Vector<int>>(20);
  v.Rotate(3);
  // Rotate rebuilds the block from the count: 20 + 10 = 30 slots, with start 20/4 = 5.
  EXPECT_EQ(v.Capacity(), 30);
  EXPECT_EQ(v.Start(), 5);
  EXPECT_EQ(v[0], 3);
  EXPECT_EQ(v[19], 2);
  v.Reserve(100);
  Vector<int> copy(v);
  // The copy sizes its block from the 20 elements, not from the 100 reserved in the source, so it
  // again gets 30 slots and start 5.
  EXPECT_EQ(copy.Capacity(), 30);
  EXPECT_EQ(copy.Start(), 5);
  EXPECT_EQ(Text(copy), Text(v));
}

// ---- The hash map

TEST(HashMap, StringKeysHashWithTheSeededAdditiveChecksum) {
  struct Case {
    String Key;
    uint32_t Hash;
  } cases[] = {
      {"", 0x79E2BC9Du},
      {"abc", 0x79E2BDC6u},
      {String("\xFF", 1), 0x79E2BC9Du},
      {"abcd", 0x79E2BC9Du + 0x64636261u + 4},
      {String("abcd\x80", 5), 0x79E2BC9Du + 0x64636261u - 128 + 5},
      {String("a\0b", 3), 0x79E2BC9Du + 'a' + 0 + 'b' + 3},
  };
  // The hash starts from the seed and adds each whole four-byte group as a 32-bit word (abcd adds
  // 0x64636261), then each leftover byte as a signed char, then the length. For example, \xFF adds
  // -1 and 1 and lands back on the seed, and abc adds 97 + 98 + 99 + 3. The embedded zero in a\0b
  // counts as a byte.
  for (const Case& c : cases) EXPECT_EQ(HashKey(c.Key), c.Hash) << c.Key.c_str();
}

TEST(HashMap, BucketIsTheUnsignedHashModuloTheBucketCount) {
  HashMap<bool, String> map;
  EXPECT_EQ(map.BucketOf("abc"), kInvalidBucket);
  map.Reset(40);
  // Reset(40) gives 40 buckets, and the bucket is the unsigned hash modulo 40. A negative count
  // leaves no buckets, so BucketOf returns kInvalidBucket and Find returns null.
  EXPECT_EQ(map.BucketOf("abc"), static_cast<int>(0x79E2BDC6u % 40));
  map.Reset(-3);
  EXPECT_EQ(map.BucketCount(), 0);
  EXPECT_EQ(map.BucketOf("abc"), kInvalidBucket);
  EXPECT_EQ(map.Find("abc"), nullptr);
}

TEST(HashMap, SetReportsAddedOnceAndIteratesInInsertionOrder) {
  HashMap<int, String> map;
  map.Reset(3);
  const char* keys[] = {"delta", "alpha", "charlie", "bravo", "echo", "Alpha"};
  // With 3 buckets for 6 keys, several keys share a bucket. Each new key reports true, a repeated
  // key overwrites and reports false, and keys compare case-sensitively.
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(map.Set(keys[i], i));
  EXPECT_FALSE(map.Set("alpha", 42));
  EXPECT_EQ(map.Count(), 6);
  EXPECT_EQ(*map.Find("alpha"), 42);
  EXPECT_EQ(*map.Find("Alpha"), 5);
  EXPECT_EQ(map.Find("ALPHA"), nullptr);
  std::string order;
  for (const auto& entry : map) order += std::string(entry.Key.c_str()) + ",";
  // Iteration follows insertion order rather than bucket order, and overwriting alpha keeps its
  // original place.
  EXPECT_EQ(order, "delta,alpha,charlie,bravo,echo,Alpha,");
  HashMap<int, String>::Cursor cursor;
  EXPECT_EQ(map.Last(cursor)->Key, "Alpha");
  EXPECT_EQ(map.Previous(cursor)->Key, "echo");
}

TEST(HashMap, RemoveLastFollowsInsertionOrderAndResetEmpties) {
  HashMap<bool, String> map;
  map.Reset(2);
  for (const char* key : {"a", "b", "c", "d"}) map.Set(key, true);
  // RemoveLast drops the most recently inserted entries, c and d, which can then be added again as
  // new keys.
  map.RemoveLast(2);
  EXPECT_EQ(map.Count(), 2);
  EXPECT_EQ(map.Find("c"), nullptr);
  EXPECT_NE(map.Find("b"), nullptr);
  EXPECT_TRUE(map.Set("d", true));
  // A count of 0 removes every entry but keeps the 2 buckets; Reset instead rebuilds the buckets
  // and drops all entries.
  map.RemoveLast(0);
  EXPECT_EQ(map.Count(), 0);
  EXPECT_EQ(map.BucketCount(), 2);
  EXPECT_TRUE(map.Set("a", true));
  map.Reset(5);
  EXPECT_EQ(map.Count(), 0);
  EXPECT_EQ(map.Find("a"), nullptr);
  EXPECT_TRUE(map.Set("a", true));
  HashMap<bool, String>::Cursor cursor;
  EXPECT_EQ(map.First(cursor)->Key, "a");
  EXPECT_EQ(map.Next(cursor), nullptr);
}

// ---- The random choice

TEST(RandomChoice, StartsFromStateOneWithFifteenBitSteps) {
  RandomChoice generator;
  // The generator starts from state 1, and each Step yields a 15-bit value.
  EXPECT_EQ(generator.Step(), 41);
  EXPECT_EQ(generator.Step(), 18467);
  EXPECT_EQ(generator.Step(), 6334);
  RandomChoice joined;
  EXPECT_EQ(joined.IndexBelow(1), 0);  // no step taken
  // Next31 packs three steps, the first into the top bits, the second into the middle 15 bits and
  // the third into the low 15, then keeps 31 bits.
  uint32_t expected = ((41u << 30) | (18467u << 15) | 6334u) & 0x7FFFFFFF;
  EXPECT_EQ(joined.Next31(), static_cast<int>(expected));
  RandomChoice below;
  // For n above 1, IndexBelow(n) is Next31 modulo n, taken here from a fresh generator.
  EXPECT_EQ(below.IndexBelow(1000), static_cast<int>(expected % 1000));
}

}  // namespace
}  // namespace qelu
