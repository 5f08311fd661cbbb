/*
 * Builds the fixed vocabulary for the demonstration data once and hands out the same read-only
 * object on each call. makeLists fills a DemoWordLists, passing the three long pool strings
 * through characters(), which cuts them into one string per character so that a caller can pick by
 * index. The text is UTF-8, so a plain byte index would land inside a character.
 */
#include "maintenance/core/demo_word_lists.h"

#include <string_view>

namespace maintenance {

namespace {

// One item per UTF-8 character of the text.
std::vector<std::string> characters(std::string_view text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length: 赵 starts with 0xE8, which is below 0xF0, so three bytes
        // are taken and i moves on by 3. The text has to start on a character boundary and be
        // valid UTF-8, as a stray continuation byte would be read as a two-byte lead.
        const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        out.emplace_back(text.substr(i, n));
        i += n;
    }
    return out;
}

DemoWordLists makeLists() {
    DemoWordLists w;
    w.departments = {"办公室", "企管部", "财务部", "行政部", "企划部", "劳资部"};
    // Provinces 2 to 10 begin with a blank, 沈阳 and 大连 end with one and 连云港市 begins with one:
    // the branch titles keep them, every other use trims them or removes them.
    w.provinces = {
        {"河北省", {"唐山", "秦皇岛", "保定", "承德", "张家口", "廊坊", "衡水", "沧州", "邢台", "石家庄"}},
        {" 山西省", {"大同", "朔州", "忻州", "太原", "阳泉", "晋中", "吕梁", "长治", "临汾", "晋城"}},
        {" 辽宁省", {"沈阳 ", "大连 ", "丹东", "盘锦", "葫芦岛", "铁岭", "鞍山", "阜新", "锦州", "营口"}},
        {" 江苏省",
         {"徐州市", " 连云港市", "淮安市", "盐城市", "扬州市", "泰州市", "南通市", "镇江市", "常州市", "无锡市"}},
        {" 浙江省",
         {"杭州市", "宁波市", "温州市", "嘉兴市", "湖州市", "绍兴市", "金华市", "衢州市", "舟山市", "台州市"}},
        {" 福建省",
         {"福州市", "厦门市", "莆田市", "宁德市", "泉州市", "漳州市", "龙岩市", "三明市", "南平市", "龙潭市"}},
        {" 江西省", {"南昌", "九江", "赣州", "吉安", "萍乡", "鹰潭", "新余", "宜春", "上饶", "景德镇"}},
        {" 湖北省", {"武汉", "黄石", "宜昌", "襄樊", "老口", "应城", "鄂州", "潜江", "枣阳", "丹口"}},
        {" 湖南省", {"长沙", "株洲", "湘潭", "衡阳", "邵阳", "岳阳", "常德", "张家界", "益阳", "郴州"}},
        {" 广东省",
         {"珠海市", "汕头市", "佛山市", "韶关市", "湛江市", "肇庆市", "江门市", "茂名市", "惠州市", "梅州市"}},
    };
    w.trades = {"服装", "糖业", "酒业", "香烟", "蔬菜", "水果", "建材", "粮油", "调料", "电子"};
    // Position counts: suppliers use the first four, so a new brand belongs at the end.
    w.brands = {"恒丰", "宏达", "永新", "天成", "万通", "鑫源", "盛华", "祥和", "长青", "东升",
                "华美", "兴隆", "泰安", "金桥", "嘉禾", "瑞丰", "远航", "同心", "新和"};
    w.surnames = {"张", "王", "刘", "罗", "赵", "钱", "孙", "李", "周", "武",
                  "吴", "匡", "谭", "梦", "童", "阿", "皮", "过", "齐", "潘"};
    w.letters = "qwertyuiopasdfghjklzxcvbnm";
    // The pools differ in length, so an index has to be drawn from the size of the very pool it is
    // used on.
    w.namePools[0] = characters(
        "赵钱孙李周吴郑王冯陈褚卫蒋沈韩杨朱秦尤许何吕施张孔曹严华金魏陶姜戚谢邹喻柏水窦章云苏潘葛奚范彭郎鲁韦昌马苗"
        "凤花方俞任袁柳鲍史唐费廉岑薛雷贺倪汤滕殷罗毕郝邬安常乐于时傅皮卞齐康伍余元卜顾孟平黄和穆萧尹");
    w.namePools[1] = characters(
        "子文世德永志国建明春秋海天玉金宝中安家兴光华立成新红晓小东方雪云丽美宏伟俊英杰思雨晨嘉佳欣怡若慧敏静婷雅"
        "瑞祥福如意长青松柏林森远航山川江河清泉涛波浩宇振雄庆耀荣昌盛开朗凌霄梦蝶韵诗书琴棋画学友善良忠信");
    w.namePools[2] = characters(
        "军勇刚强平辉超鹏飞龙虎豪峰磊鑫涛斌锋亮坤宁凯博文武轩宇泽睿哲昊晗琪琳娜娟燕霞玲芳萍红丹秀英梅兰竹菊莲荷芬芝"
        "蓉莹颖璐瑶璇洁倩媛妍楠薇蕾露霖月星阳光明晴澜川岩石桥源波浪舟帆航松柏杉桦杨柳槐梧桐枫林森彬杰俊伟健康静安然"
        "欣悦晶鸣远达辰");
    w.persons = {"演示员工甲", "演示员工乙", "演示员工丙", "演示员工丁", "演示员工戊"};
    // A domain reserved for examples, so no demonstration address reaches anybody.
    w.mailDomain = "example.com";
    w.identityPrefix = "43";
    w.phonePrefix = "0731-";
    return w;
}

}  // namespace

const DemoWordLists& demoWordLists() {
    // Built on the first call; C++ runs this initialisation once even when threads race, and the
    // reference stays valid until the program exits.
    static const DemoWordLists lists = makeLists();
    return lists;
}

}  // namespace maintenance
