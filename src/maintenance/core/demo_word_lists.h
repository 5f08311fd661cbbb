#pragma once
// Every word the demonstration data is made of, in one table. The names are invented and neutral:
// no real firm, brand or person is meant.

#include <string>
#include <vector>

namespace maintenance {

struct DemoProvince {
    std::string name;                 // as listed, stray blanks included
    std::vector<std::string> cities;  // ten, as listed
};

struct DemoWordLists {
    std::vector<std::string> departments;   // 6
    std::vector<DemoProvince> provinces;    // 10
    std::vector<std::string> trades;        // 10
    std::vector<std::string> brands;        // 19; suppliers use the first four, customers three
    std::vector<std::string> surnames;      // 20
    std::string letters;                    // the 26 letters in keyboard order
    std::vector<std::string> namePools[3];  // single characters: 99, 100 and 113
    std::vector<std::string> persons;       // 5 placeholder commission persons
    std::string mailDomain;
    std::string identityPrefix;  // two digits
    std::string phonePrefix;     // area code and hyphen
};

const DemoWordLists& demoWordLists();

}  // namespace maintenance
