// A shared library that is no add-on: it lacks the info function.

extern "C" __attribute__((visibility("default"))) int not_an_addon()
{
    return 1;
}
