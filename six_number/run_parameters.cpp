/*
 * Asks the six answers shared by the programs, each at a fixed screen row, and returns them as
 * ask_integer_at gives them. In MARLEK, blocks_of later cuts the block answers to the loaded rows.
 */
#include "six_number/run_parameters.h"

#include "console/layout.h"

namespace six_number {

using console::ask_integer_at;
using console::print_line_at;

RunParameters ask_run_parameters(console::Console& console) {
  print_line_at(console, 2, 7, "PLEASE TURN YOUR PRINTER ON AND PRESS SIMULTANEOUSLY <Ctrl><Prnt Scrn>");
  print_line_at(console, 3, 7, " -- IF YOU WANT A HARD COPY OF THE COMBINATIONS GENERATED.");
  RunParameters a;
  console.set_colours(0, 7);
  a.game_size = ask_integer_at(console, 4, 10, "HOW MANY NUMBERS HAS YOUR LOTTO GAME: ");
  // Back to the usual colours before the next prompt, so only the game size question stands out.
  console.set_colours(7, 0);
  // This answer sizes the table and is also the last row that a block can reach.
  a.drawings_used = ask_integer_at(console, 6, 10, "HOW MANY PAST DRAWINGS TO USE (RECOMM.: HUNDREDS): ");
  print_line_at(console, 8, 10, "HOW MANY DRAWINGS TO ELIMINATE ALL NUMBERS ");
  // With 0 the range runs from row 1 to row 0, which is empty, so the block covers no drawing.
  a.number_block = ask_integer_at(console, 9, 10, "(RECOMMENDED:0, OR 1, OR 2) : ");
  print_line_at(console, 11, 10, "HOW MANY DRAWINGS TO ELIMINATE ALL GROUPS OF 2 #s ");
  a.pair_block = ask_integer_at(console, 12, 10, "(RECOMMENDED:UP TO 10) : ");
  print_line_at(console, 14, 10, "HOW MANY DRAWINGS TO ELIMINATE ALL GROUPS OF 3 #s ");
  a.triple_block = ask_integer_at(console, 15, 10, "(RECOMMENDED:UP TO NEXT 40) : ");
  print_line_at(console, 17, 10, "FROM THE NEXT BLOCK OF PAST DRAWINGS, THE PROGRAM ELIMINATES");
  print_line_at(console, 18, 10, "ALL GROUPS OF 4 #s; HOW MANY DRAWINGS IN THIS BLOCK :");
  // blocks_of reads this as a last row: 100 after a triple_block of 40 gives rows 41 to 100.
  a.quad_block = ask_integer_at(console, 19, 10, "(RECOMMENDED: UP TO 100) : ");
  return a;
}

}  // namespace six_number
