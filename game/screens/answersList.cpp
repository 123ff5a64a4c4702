/*
 * Builds the wording of the answer sheet in two complete versions and hands out the one that suits
 * the device. The raw texts hold marks in braces where a motion is named; toldFor copies them and
 * replaces the marks through the kMotions table, once for a device that is really moved and once
 * for keys. The first call of answersText(Motions) makes both versions, and later calls only
 * choose between them. The overload without a parameter makes that choice from the motion sensor.
 * A text's index is its question number, which is why an empty text fills place 0.
 */
#include "screens/answersList.h"

#include <utility>

#include "eng.h"

namespace answersList {
namespace {

// The answer sheet: one text per question, in question order, shown on the answers page and, for the question on
// screen, by the HUD's answer button. A motion of the device stands in braces ({Shake}, {shake}, {Turn}) and is
// told in the words of the device the sheet is read on.
const std::array<const char*, 46> kAnswers = {
    "",
    " Q1: {Shake} to make it snow. Tapping the screen costs a life.",
    " Q2: Drag the Christmas tree aside and tap the light switch hidden under it. Take a good look at the lights "
    "first: orange, green, red, blue, from top to bottom.",
    " Q3: Tap the snowball to throw it at the present moving up and down on the right (left in Mirror mode). Hit it 10 "
    "times to burst it open; every throw that misses costs a life.",
    " Q4: Tap the toy. Remember its price tag, $42.13: you'll need it later.",
    " Q5: Count on, square by square along the rows, from the day shown on the calendar to the 25th, and tap that "
    "square. The day shown changes from play to play, but the 25th is always in the fourth row.",
    " Q6: Pull the sleigh all the way back to the left edge of the screen (right edge in Mirror mode) and let go, like "
    "a slingshot. Letting go before it reaches the edge costs a life.",
    " Q7: Drag \"Stuff\", the first word of the title, into the stocking. Don't touch the coal: every tap or drop of a "
    "piece costs a life.",
    " Q8: Rub the middle of the screen with your finger until the snow angel appears, then tap the arrow.",
    " Q9: Drag the stars aside to find the red button hidden under one of them, then tap it. The star hiding it "
    "changes from play to play.",
    " Q10: {Turn} and the North Pole comes down from above. Tapping the screen costs a life.",
    " Q11: Rub your finger over the code strip of the gift card until every bit of it is scratched off. Then tap the "
    "card.",
    " Q12: Tap each of the five icicles while it falls to catch it; their places change from play to play. Every "
    "icicle that reaches the bottom costs a life.",
    " Q13: Drag the nail peeking in at the left edge (right in Mirror mode) onto the top of the door, then drag the "
    "wreath onto the nail. The nail's height changes from play to play; the wreath dropped on the bare door costs a "
    "life.",
    " Q14: Tap the purple elf, then the green elf, then the red elf, and last the word \"yellow\" at the end of the "
    "title. There is no yellow elf, and the orange one costs a life.",
    " Q15: Drag the three primary-colour presents, blue, red and yellow, onto the word \"chimney\" in the title. Any "
    "other present costs two lives.",
    " Q16: Drag the mug aside and tap the Heat button hidden under it.",
    " Q17: The poinsettia has 25 points. Set the counter to 25 with the arrows and tap Submit.",
    " Q18: Tap each mitten of the side the title names: 3 if it says left, 7 if it says right; the side changes from "
    "play to play. The left ones: 1st and 4th of the top row, 3rd of the bottom row (from the right in Mirror mode).",
    " Q19: Spell GINGERBREAD by tapping the letter cookies in order: G, I, N, G, E, R, B, R, E, A, D. A wrong letter "
    "costs a life, but you keep your place.",
    " Q20: Tap \"Bake\", the first word of the title, to switch the oven from broil to bake. Then raise the "
    "temperature to 425 (15 taps on the up arrow) and tap the Bake button.",
    " Q21: Hang the bulbs on the wire in the order the tree's lights showed in Question 2, from left to right (right "
    "to left in Mirror mode): orange, green, red, blue. Each bulb has its own spot, and a wrong spot costs a life.",
    " Q22: Tap the word \"snowman\" in the title for the large ball. Tap it again for the medium ball and drag it onto "
    "the large one. "
    "Tap the word a third time for the small ball and drag it onto the medium one. "
    "Now dress it from right to left (left to right on a mirrored screen), tapping where each hidden part goes: first "
    "the arm and the glove on the right, in either order. "
    "Next the face and the hat, in either order. Last, the arm and the glove on the left, in either order. "
    "Letting go of a ball anywhere but on the ball below costs a life, and so does a part out of turn. "
    "So does tapping the word with no ball to give.",
    " Q23: Tap the chimney 5 times to widen it, then {shake} to drop Santa down. A shake before the chimney is wide "
    "costs a life, and so does any other touch, on Santa's legs or the widened chimney too.",
    " Q24: Tap the snowflake 14 times before the countdown from 15 runs out; it jumps to a random place after every "
    "tap. A miss costs a life, and running out of time costs all of them. Remember how many you tapped.",
    " Q25: Ring the bells by the price of the toy from Question 4, $42.13, in the order 4, 2, 1, 3. The bells are "
    "numbered 1 to 4 from left to right (right to left in Mirror mode).",
    " Q26: {Turn} and the candy canes come out of the hats: 3 groups of 12 make 36. Set the counter to 36 and tap "
    "Submit.",
    " Q27: Tap two reindeer to swap them, until they read Blitzen, Comet, Cupid, Dancer, Dasher, Donner, Prancer, "
    "Rudolph, Vixen, along the top row and then the bottom row.",
    " Q28: Tap each ornament to stop it with its hook at the top, then drag the word \"string\" from the title onto "
    "it. Do it for all three ornaments; tap a tilted one again to set it spinning.",
    " Q29: Tap the fourth star of the card, counting from the left (from the right in Mirror mode); the rest of the "
    "card costs a life. Take a good look at the card while you're there.",
    " Q30: One ornament is missing from the tree on the card: tap the empty spot at the bottom right of the tree "
    "(bottom left in Mirror mode).",
    " Q31: Tap the holly sprig that isn't like the others: its berries sit at the tip of its lowest leaf, not where "
    "the leaves meet. Its place changes from play to play.",
    " Q32: Drag the seeds into the water glass to grow a tree. Then drag the word \"Christmas\" from the title onto "
    "the tree to light it, and put the candy cane on it. Letting go of the cane before that, or off the tree, costs a "
    "life.",
    " Q33: Work out the sum in the title and tap the cracker exactly that many times (9 + 6 - 5 means 10 taps), then "
    "wait for it to crack. The numbers change from play to play, and every tap too many costs a life.",
    " Q34: You tapped the snowflake 14 times in Question 24. Set the counter to 14 and tap Submit.",
    " Q35: Tap the elf as it hops from window to window; it picks its next window at random. Tapping anywhere else "
    "costs a life.",
    " Q36: Drag the stockings up, away from the fire, and let go near the top of the screen. If they burn after 10 "
    "seconds, it costs 3 lives.",
    " Q37: {Shake} to get the snow off the tree. Touching the screen costs a life.",
    " Q38: Tap the words \"real Santa\" in the title. Both Santas below are fakes and cost a life.",
    " Q39: Tap the skate that is further left (right in Mirror mode) to move it forward: the big front skate first, "
    "then take turns until they reach the far edge. Tapping the skate that is ahead costs a life.",
    " Q40: Tap the snowballs to smash them before they hit the snowglobe. Eight come at random from the top and the "
    "sides, and each hit costs a life; after about 6 seconds you move on.",
    " Q41: Drag the big candle aside: a smaller one hides inside it. Keep dragging each candle off the next, and tap "
    "the smallest one, the ninth.",
    " Q42: Drag \"egg\" from the word \"eggnog\" in the title onto the carton, then tap the arrow that appears. "
    "Tapping the carton itself costs a life.",
    " Q43: Tap the gift on the right: it's the right gift. In Mirror mode it shows on the left of the screen.",
    " Q44: Tap all eight windows quickly, so that they're all dark at the same time. Each light comes back on 1.2 "
    "seconds after you tap it.",
    " Q45: Tap the reindeer's nose to turn it into Rudolph, then drag all three carrots onto Rudolph. A carrot dropped "
    "anywhere else, or before Rudolph appears, costs a life.",
};

// One row of the replacement table: a mark as it is spelled in kAnswers, and the two wordings that
// can take its place. Both wordings have to fit the same sentence, since the text around the mark
// is shared: Question 10 goes on with "and the North Pole comes down from above" after either of
// them.
struct Motion {
  // Matched character for character, braces and capitals included.
  const char* mark;
  const char* onDevice;  // a phone or a tablet, shaken and turned for real
  const char* onKeys;    // a desktop: the keys that stand in for the motions
};
// {Shake} and {shake} are separate rows because the search is case-sensitive: the first opens a
// sentence, as in Question 1, the second stands inside one, as in Question 23. A mark without a
// row here, such as a lower-case {turn}, would reach the player with its braces. The order of the
// rows doesn't matter, as no wording contains a mark.
constexpr Motion kMotions[] = {
    {"{Shake}", "Shake your device", "Press S (shake)"},
    {"{shake}", "shake your device", "press S (shake)"},
    {"{Turn}", "Turn your device upside down", "Press U (turn it upside down)"},
};

// Works on copies, so kAnswers keeps its marks and can be told again for the other kind of device.
// The size 46 is repeated in kAnswers, here, in answersText and in the header, and has to change
// in all of them together when a question is added.
std::array<std::string, 46> toldFor(Motions motions) {
  std::array<std::string, 46> told;
  for (size_t n = 0; n < kAnswers.size(); ++n) {
    // Needs a real text in every place: an array entry left without an initialiser would be a null
    // pointer, from which a std::string must not be made. The empty text at 0 is fine and passes
    // through unchanged.
    std::string text = kAnswers[n];
    // Each row works on what the rows before it left, so a text may hold several different marks.
    // A text without marks comes out as it went in.
    for (const Motion& m : kMotions) {
      // Held as a std::string because its length is needed below to step over the inserted words.
      const std::string words = motions == Motions::Device ? m.onDevice : m.onKeys;
      // Replaces every occurrence, not just the first. The next search starts behind the inserted
      // words, so they are never searched themselves and the loop ends whatever they contain. In
      // Question 1 the mark {Shake} is found at 5; its 7 characters give way to the 17 of "Shake
      // your device", and the search goes on from 5 + 17 = 22, finds nothing more and stops.
      for (size_t at = text.find(m.mark); at != std::string::npos; at = text.find(m.mark, at + words.size()))
        text.replace(at, std::char_traits<char>::length(m.mark), words);
    }
    // The text can be moved out, since the next round starts with a new one.
    told[n] = std::move(text);
  }
  return told;
}

}  // namespace

// The reference stays valid until the program ends, so a caller may keep it, as the answers page
// does while it lays out its entries.
const std::array<std::string, 46>& answersText(Motions motions) {
  // Local statics are initialised when control first passes here, and the language makes that
  // happen once even if several threads call at the same time. Both versions are made then,
  // whichever was asked for.
  static const std::array<std::string, 46> onDevice = toldFor(Motions::Device), onKeys = toldFor(Motions::Keys);
  return motions == Motions::Device ? onDevice : onKeys;
}

// The sensor is asked at every call and the reply isn't stored; only the texts are.
const std::array<std::string, 46>& answersText() {
  // The main menu uses the same test to decide on its "F1: controls" note, so the sheet speaks of
  // keys exactly where that note is shown. With a different test here, a player could be told to
  // press S without the menu pointing to the controls.
  return answersText(eng::platform::hasMotionSensor() ? Motions::Device : Motions::Keys);
}

}  // namespace answersList
