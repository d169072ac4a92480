#pragma once
// The note on row 25 once a run of TAMBER or MARLEK can generate no
// combination any more with its answers (none at all, or none beyond those
// printed).

namespace six_number {

inline constexpr const char* no_more_note =
    " NO FURTHER COMBINATION CAN BE GENERATED WITH THESE ANSWERS. F10: RUN AGAIN ";
// The same in plain mode, which has no F10: the end of the input ends it.
inline constexpr const char* plain_no_more_note =
    " NO FURTHER COMBINATION CAN BE GENERATED WITH THESE ANSWERS. THE PROGRAM ENDS WITH THE INPUT ";

constexpr const char* no_more_note_for(bool plain) { return plain ? plain_no_more_note : no_more_note; }

}  // namespace six_number
