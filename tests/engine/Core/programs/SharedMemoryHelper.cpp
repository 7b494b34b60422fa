// A second process for the shared-memory tests.
//   open NAME VALUE     opens the object, writes what it finds in fromParent to
//                       standard output, then stores VALUE in fromChild
//   create NAME VALUE   creates the object, stores VALUE in fromChild and exits
//                       without removing it
#include <iostream>
#include <string>

#include <boost/interprocess/exceptions.hpp>

#include "engine/Core/LexicalCast.h"
#include "engine/Core/SharedMemoryObject.h"
#include "tests/engine/Core/programs/SharedRecord.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: open|create NAME VALUE" << std::endl;
        return 2;
    }
    const std::string command = argv[1];
    orvek::core::SharedMemoryObject<SharedRecord> memory(argv[2]);
    try {
        if (command == "open") {
            memory.open();
            std::cout << memory.getObject()->fromParent << std::endl;
        } else if (command == "create") {
            memory.create();
        } else {
            return 2;
        }
    } catch (const boost::interprocess::interprocess_exception& exception) {
        std::cerr << exception.what() << std::endl;
        return 1;
    }
    memory.getObject()->fromChild = orvek::core::toInt(argv[3]);
    return 0;
}
