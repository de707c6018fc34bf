#include "support/Format.h"

#include <cstdio>

int main()
{
    txt::print("pellim\n");
    return 0;
}
