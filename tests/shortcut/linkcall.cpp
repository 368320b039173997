// Calls CreateLink once with its three arguments; the exit code is the result.
// Lets a test call the library as another user.
#include "brevlink.h"

int main(int argc, char* argv[])
{
    if (argc != 4)
        return 2;
    return CreateLink(argv[1], argv[2], argv[3]);
}
