#pragma once
// The banner of the maker's sibling editions: a row of eight icons under a caption. A tap opens the edition's store
// page, or says it is coming soon.

#include <string>
#include <vector>

namespace eng {
class Group;
}

namespace otherthemesbanner {

struct Edition {
  std::string icon, title, iosLink, androidLink;
};
// The editions in display order, and the titles of those not yet released (settings: config/editions.json).
std::vector<Edition> editions();
std::vector<std::string> upcomingTitles();

// Builds the banner inside parent; its origin is the centre of the icon row.
eng::Group* create(eng::Group* parent);

}  // namespace otherthemesbanner
