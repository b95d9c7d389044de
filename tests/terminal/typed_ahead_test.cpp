// The keys handed from one program to the next across a switch: they come back in order with
// their lock states, once; a hand-over that is not one of ours gives no keys at all.

#include "process/typed_ahead.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

namespace zo::platform {
namespace {

std::vector<KeyCode> codesOf(const std::vector<TypedKey>& keys) {
  std::vector<KeyCode> codes;
  for (const TypedKey& key : keys) codes.push_back(key.code);
  return codes;
}

TEST(TypedAhead, ComesBackInOrderWithItsLockStatesOnce) {
  handOnTypedAhead({{13, std::nullopt}, {key::F10, LockStates{true, false}}, {97, LockStates{false, true}}});
  const std::vector<TypedKey> keys = takeTypedAhead();
  ASSERT_EQ(codesOf(keys), (std::vector<KeyCode>{13, key::F10, 97}));
  EXPECT_FALSE(keys[0].locks.has_value());
  EXPECT_EQ(keys[1].locks, (LockStates{true, false}));
  EXPECT_EQ(keys[2].locks, (LockStates{false, true}));
  EXPECT_TRUE(takeTypedAhead().empty());
  EXPECT_EQ(std::getenv("ZO201_TYPED_AHEAD"), nullptr);
}

TEST(TypedAhead, NoKeysLeaveNothingAndTooManyAreCut) {
  handOnTypedAhead({{13, std::nullopt}});
  handOnTypedAhead({});
  EXPECT_TRUE(takeTypedAhead().empty());
  handOnTypedAhead(std::vector<TypedKey>(kMostTypedAhead + 5, TypedKey{98, std::nullopt}));
  EXPECT_EQ(takeTypedAhead().size(), kMostTypedAhead);
}

TEST(TypedAhead, AHandOverThatIsNotOursGivesNoKeys) {
  for (const char* text :
       {"13,x", "13,,98", "13,", "-1", "65536", "13/2", "13/1", "13/101", " 13", "99999999999999"}) {
    ::setenv("ZO201_TYPED_AHEAD", text, 1);
    EXPECT_TRUE(takeTypedAhead().empty()) << text;
    EXPECT_EQ(std::getenv("ZO201_TYPED_AHEAD"), nullptr) << text;
  }
  ::setenv("ZO201_TYPED_AHEAD", std::string(kMostTypedAhead, '1').c_str(), 1);
  EXPECT_TRUE(takeTypedAhead().empty());  // one code of 256 digits
}

}  // namespace
}  // namespace zo::platform
