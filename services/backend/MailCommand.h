#pragma once
namespace Services {

// "golf-server mail": the operator sends one mail to a player, written
// straight into the data file (safe beside a running server).
//   mail --to PLAYER [--data FILE] [--content DIR] [--sender NAME] --message TEXT
//        [--gift GC|GJ --amount N | --item ITEM_ID --amount N]
// argv[0] is "mail". Prints the new mail id; 0 on success, 1 when refused,
// 2 for a bad command line.
int RunMailCommand(int argc, char** argv);

}  // namespace Services
