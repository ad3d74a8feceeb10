"""The processes a test starts end with the test's own process, however that ends: also when it
is killed from outside (a run stopped by hand, a CTest timeout), which runs none of its clean-up.
An Xvfb, a browser or an Orca left behind would otherwise stay, and a later Orca declines to
start beside one of the same user.

Each command is started through util-linux's setpriv, which has the kernel send it SIGTERM when
its parent ends (PR_SET_PDEATHSIG) and then becomes the command itself.
"""

import shutil


def ending_with_this_process(args):
    """The command `args`, set to end when the process that starts it ends."""
    setpriv = shutil.which("setpriv")
    if setpriv is None:  # util-linux is essential in Debian: only elsewhere
        return list(args)
    return [setpriv, "--pdeathsig", "TERM", "--", *args]
