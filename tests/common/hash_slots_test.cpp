#include "common/hash_slots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace common {
namespace {

// A table of names indexed as the owners do: each name entered once, under its hash.
struct IndexedNames {
  std::vector<std::string> names;
  PositionSlots index;
  // Every name under one of a few hashes, so that probes run through long collisions.
  std::size_t (*hashOf)(const std::string&) = [](const std::string& name) {
    return name.size() % 3;
  };

  void add(const std::string& name) {
    names.push_back(name);
    index.insert(hashOf(name), names.size() - 1);
  }
  std::size_t find(const std::string& name) const {
    return index.find(hashOf(name), [&](std::size_t position) { return names[position] == name; });
  }
};

TEST(HashSlotsTest, FindsEveryPositionThroughGrowthAndCollisions) {
  IndexedNames table;
  for (int i = 0; i < 500; ++i) {
    table.add("name" + std::to_string(i));
  }
  for (std::size_t i = 0; i < table.names.size(); ++i) {
    EXPECT_EQ(table.find(table.names[i]), i);
  }
  EXPECT_EQ(table.find("name500"), NoPosition);
  EXPECT_EQ(table.find(""), NoPosition);
}

TEST(HashSlotsTest, AClearedTableFindsNothingAndFillsAgain) {
  IndexedNames table;
  EXPECT_EQ(table.find("a"), NoPosition);  // never filled
  table.add("a");
  table.add("bb");
  table.index.clear(2);
  EXPECT_EQ(table.find("a"), NoPosition);
  table.index.insert(table.hashOf("bb"), 1);
  EXPECT_EQ(table.find("bb"), 1u);
  EXPECT_EQ(table.find("a"), NoPosition);
  table.index.clear();
  EXPECT_EQ(table.find("bb"), NoPosition);
}

}  // namespace
}  // namespace common
