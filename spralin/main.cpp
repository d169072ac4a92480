#include "console/real/real_program.h"
#include "spralin/spralin.h"

int main() { return console::run_real_program("SPRALIN", spralin::run); }
