#include "six_number/binomial.h"

#include <gtest/gtest.h>

#include "testkit/count_text.h"

namespace {

using testkit::text;

TEST(Binomial, ExactUpToTheLargestGames) {
  struct Case {
    long long n;
    int k;
    const char* value;
  } cases[] = {
      {49, 6, "13983816"},
      {40, 6, "3838380"},  // the largest game searched for a line left
      {41, 6, "4496388"},
      {143, 4, "16701685"},  // the largest game whose groups of four fit 2^24 bits
      {144, 4, "17178876"},
      {32767, 6, "1718259560349531542937601"},
      {1000000, 6, "1388868055673610798611491666500000"},
      {10, 0, "1"},
      {6, 6, "1"},
      {5, 6, "0"},
      {-3, 2, "0"},
      {7, -1, "0"},
  };
  for (const Case& c : cases) EXPECT_EQ(text(six_number::binomial(c.n, c.k)), c.value) << c.n << " " << c.k;
}

}  // namespace
