#include "portable_dd.h"
#include "portable_reduce.h"
#include "portable_steps.h"

#include <portable_math.h>

// sin, cos and tan in two steps (Ziv's strategy). The fast step reduces x to
// r = x - k*pi/2, writes |r| = j/256 + t with |t| <= 1/512, and combines
// sin(j/256) and cos(j/256) from a table (double-doubles) with short Taylor
// polynomials in t into a double-double with a bound on its relative error.
// When the rounding of that double-double could differ anywhere within the
// bound (about one call in 10^4), the accurate step computes the result again
// in 256-bit fixed point (exact reduction, Taylor series) and rounds that. Its
// relative error is below 2^-135 (below 2^-190 unless x lies within 2^-10 of
// a multiple of pi/2), so a result could only be misrounded if its exact value
// lay that close to a midpoint between two doubles.

// The pieces of the fast step, inlined into each function whatever the
// compiler's heuristics (g++ -O2 kept the reduction out of line, its result
// passed through memory: a fifth of sin's time).
#define VARNOLO_FAST_STEP [[gnu::always_inline]] inline

namespace varnolo {
namespace portable_math {
namespace VARNOLO_PRODUCT_PATH {

using dd::DD;

namespace {

struct Entry {
    double sinHi;
    double sinLo;
    double cosHi;
    double cosLo;
};

// sin(j/256) and cos(j/256) for j = 0..202, each rounded to a double-double,
// and each high part as its nearest 27-bit double plus the rest (printed by
// portable_math/tools/trig_tables.py).
const Entry kTable[] = {
    {0x0.0p+0, 0x0.0p+0, 0x1.0000000000000p+0, 0x0.0p+0},
    {0x1.ffffaaaaaeeefp-9, -0x1.2b12b0ce9b237p-65, 0x1.ffff000015555p-1, 0x1.27d27df7df7bbp-55},
    {0x1.fffeaaaaeeeefp-8, -0x1.e45e2ec67b77cp-62, 0x1.fffc000155552p-1, 0x1.f4a01a0196daep-55},
    {0x1.7ffdc00103330p-7, -0x1.15efa2be503dbp-61, 0x1.fff70006bffe0p-1, -0x1.9984c57e6cfb8p-55},
    {0x1.fffaaaaeeeed5p-7, -0x1.2ab639a9f0776p-63, 0x1.fff000155549fp-1, 0x1.28a28a03a5ef3p-55},
    {0x1.3ffacab12d517p-6, 0x1.519b3218acccfp-60, 0x1.ffe700341529fp-1, -0x1.b3bc25e3e4cb3p-57},
    {0x1.7ff7001033255p-6, 0x1.efe2b51527336p-64, 0x1.ffdc006bff7e6p-1, 0x1.ae6dae86977bdp-55},
    {0x1.bff1b57858e83p-6, 0x1.df20c232a4f03p-60, 0x1.ffcf00c8140e9p-1, -0x1.c3e3e857e2d30p-55},
    {0x1.ffeaaaeeee86fp-6, -0x1.cd406fb224ae2p-60, 0x1.ffc00155527d3p-1, -0x1.3b54492d89b5bp-55},
    {0x1.1ff0d03d81efcp-5, 0x1.b74e4aa1f4c7fp-59, 0x1.ffaf0222ba3bdp-1, -0x1.426013ff0feb7p-57},
    {0x1.3feb2b12d45d5p-5, 0x1.4ec54203d1c11p-60, 0x1.ff9c03414a7bap-1, 0x1.991f4be6c59bfp-57},
    {0x1.5fe445fd1660fp-5, 0x1.d7a6e37a23793p-59, 0x1.ff8704c4021c8p-1, -0x1.d80c59264b631p-57},
    {0x1.7fdc01032fba9p-5, -0x1.599bdf46e997ap-59, 0x1.ff7006bfdf99fp-1, -0x1.8b3b560648d5fp-56},
    {0x1.9fd23c2d680dfp-5, -0x1.70b1a2ba5f590p-60, 0x1.ff57094be0f62p-1, 0x1.780a6d6b9aac9p-55},
    {0x1.bfc6d78586dacp-5, 0x1.8e4fd03dbf236p-62, 0x1.ff3c0c8103a31p-1, 0x1.4856dbddc0e66p-56},
    {0x1.dfb9b316f372ap-5, -0x1.b3adb2cd8fe77p-61, 0x1.ff1f107a44695p-1, 0x1.2552d1d5613d6p-58},
    {0x1.ffaaaeeed4edbp-5, -0x1.2d16d32684b69p-59, 0x1.ff0015549f4d3p-1, 0x1.328387b99426fp-55},
    {0x1.0fccd58e190ecp-4, -0x1.ef54e5b79b73cp-58, 0x1.fedf1b2f0f71dp-1, -0x1.358030423989ep-58},
    {0x1.1fc343d808befp-4, -0x1.f3d32e6f3be4fp-58, 0x1.febc222a8ef9fp-1, 0x1.7934934f54c77p-58},
    {0x1.2fb8925ecc920p-4, -0x1.1aceeb6944bb7p-60, 0x1.fe972a6a16e73p-1, -0x1.9b4127ab3d548p-58},
    {0x1.3facb12d1755bp-4, -0x1.921915299468bp-58, 0x1.fe7034129ef6fp-1, -0x1.cbf4337c96f97p-57},
    {0x1.4f9f904ecb8ffp-4, 0x1.6fdd8bf8cda76p-58, 0x1.fe473f4b1d7d6p-1, 0x1.a001dd2227ed4p-55},
    {0x1.5f911fd10b737p-4, -0x1.0184f02be9102p-58, 0x1.fe1c4c3c873ebp-1, -0x1.5a9c9057c4a02p-60},
    {0x1.6f814fc248d1fp-4, -0x1.1e7a14e279b6ap-59, 0x1.fdef5b11cf45dp-1, -0x1.e833a08634830p-56},
    {0x1.7f701032550e4p-4, 0x1.afc2d1800501ap-60, 0x1.fdc06bf7e6b9bp-1, 0x1.31902b535f8dbp-55},
    {0x1.8f5d5132710c4p-4, 0x1.ae29046de7c88p-61, 0x1.fd8f7f1dbcb07p-1, -0x1.c752ecfaa985bp-55},
    {0x1.9f4902d55d1f9p-4, 0x1.2696d7eac1dc1p-58, 0x1.fd5c94b43e000p-1, -0x1.2e768cb4f92f9p-57},
    {0x1.af33152f68f8fp-4, 0x1.3f7698bdd23f1p-58, 0x1.fd27acee550dbp-1, 0x1.c3f64be936b41p-55},
    {0x1.bf1b78568391dp-4, 0x1.e91841dea4cc8p-58, 0x1.fcf0c800e99b1p-1, 0x1.ea3d786d186acp-57},
    {0x1.cf021c624b168p-4, -0x1.f6aedf73fb13fp-62, 0x1.fcb7e622e090ep-1, 0x1.efee620ded043p-55},
    {0x1.dee6f16c1cce6p-4, -0x1.50f8e2fb71673p-59, 0x1.fc7d078d1bc88p-1, 0x1.075d2447db685p-55},
    {0x1.eec9e78f2502bp-4, 0x1.3535175887f66p-60, 0x1.fc402c7a79d2cp-1, 0x1.f515d61e3b7d1p-56},
    {0x1.feaaeee86ee36p-4, -0x1.afcb2bcc6f03bp-59, 0x1.fc015527d5bd3p-1, 0x1.b68f35094efb8p-55},
    {0x1.0744fbcb7a34fp-3, -0x1.35f080b446e47p-57, 0x1.fbc081d406d54p-1, 0x1.19ca5c619c114p-55},
    {0x1.0f3378ddd71d1p-3, 0x1.d8468724f0f9ep-57, 0x1.fb7db2bfe0695p-1, 0x1.21dadf4f65ab1p-55},
    {0x1.1720e6bcd1c11p-3, -0x1.370a768c28cc9p-57, 0x1.fb38e82e31880p-1, -0x1.cd45c28dde5cfp-56},
    {0x1.1f0d3d7afceafp-3, -0x1.6ef95099769a5p-57, 0x1.faf22263c4bd3p-1, -0x1.52ace133a2769p-58},
    {0x1.26f8752c02859p-3, 0x1.99d3f99560e16p-60, 0x1.faa961a75fcd7p-1, 0x1.154aedc530b90p-55},
    {0x1.2ee285e4ab88fp-3, -0x1.e4d0f05dee058p-57, 0x1.fa5ea641c36f2p-1, 0x1.04da6ed17cc7cp-59},
    {0x1.36cb67bae7e52p-3, -0x1.2b58c9385fe0dp-59, 0x1.fa11f07dab019p-1, 0x1.4c36f0cfac1a2p-55},
    {0x1.3eb312c5d66cbp-3, 0x1.47d666b66cb91p-57, 0x1.f9c340a7cc428p-1, 0x1.c5b6b063b7462p-55},
    {0x1.46997f1dccbd6p-3, 0x1.5772779edaa4cp-61, 0x1.f972970ed7014p-1, 0x1.82d46ff943b09p-55},
    {0x1.4e7ea4dc5f27bp-3, 0x1.949db2ac072fcp-58, 0x1.f91ff40374d01p-1, -0x1.7d03f4d3a9e4cp-57},
    {0x1.56627c1c68959p-3, -0x1.c1a626f9f35f9p-57, 0x1.f8cb57d848b36p-1, -0x1.e28ca6524cc98p-60},
    {0x1.5e44fcfa126f3p-3, -0x1.6f443063f89b6p-57, 0x1.f874c2e1eecf6p-1, -0x1.c6514e1332b16p-55},
    {0x1.66261f92dc7f2p-3, 0x1.4732388b03388p-58, 0x1.f81c3576fc132p-1, -0x1.a210f729d0428p-56},
    {0x1.6e05dc05a4d4cp-3, -0x1.32c5c8b81c919p-66, 0x1.f7c1afeffde24p-1, -0x1.8f55bc47540b1p-56},
    {0x1.75e42a72afa53p-3, 0x1.25101dbbe3de1p-57, 0x1.f76532a779bc3p-1, -0x1.cc2b661f73e17p-56},
    {0x1.7dc102fbaf2b5p-3, 0x1.5ab50e23c97c3p-59, 0x1.f706bdf9ece1cp-1, -0x1.698c80c36dcb4p-55},
    {0x1.859c5dc3cb85dp-3, 0x1.bdacb1bb1532ap-58, 0x1.f6a65245cbf89p-1, 0x1.21006d1ee0324p-55},
    {0x1.8d7632efaa944p-3, -0x1.20fa262cbb953p-57, 0x1.f643efeb82acdp-1, 0x1.6b00ac1fe28acp-56},
    {0x1.954e7aa577d22p-3, 0x1.add11e2b03481p-57, 0x1.f5df974d73509p-1, -0x1.1041b91c41e29p-55},
    {0x1.9d252d0cec312p-3, 0x1.9c43d80b1137dp-58, 0x1.f57948cff6797p-1, 0x1.e3a0d3e03b1d4p-57},
    {0x1.a4fa424f55f0fp-3, 0x1.88fc2611aa255p-57, 0x1.f51104d95a9c8p-1, -0x1.1bc67d4243730p-55},
    {0x1.accdb297a0765p-3, -0x1.9883b57d6cdeap-58, 0x1.f4a6cbd1e3a79p-1, 0x1.13df0edaebb57p-55},
    {0x1.b49f76125c1fdp-3, 0x1.697d0c986b191p-60, 0x1.f43a9e23ca996p-1, -0x1.c057991f742e7p-55},
    {0x1.bc6f84edc6199p-3, 0x1.9c1a56a7b0cabp-57, 0x1.f3cc7c3b3d16ep-1, -0x1.21a3ad28a3494p-57},
    {0x1.c43dd759d02eep-3, -0x1.5bcc2e3046626p-63, 0x1.f35c66865cff8p-1, 0x1.7cda41f3feef8p-55},
    {0x1.cc0a6588289a3p-3, -0x1.868d09bc87c6bp-57, 0x1.f2ea5d753ffedp-1, 0x1.cc4215f56d583p-55},
    {0x1.d3d527ac41d38p-3, -0x1.6fa59a447a134p-58, 0x1.f2766179ef1c7p-1, -0x1.2932f8987bcb6p-57},
    {0x1.db9e15fb5a5d0p-3, -0x1.32e20d6cc6fc2p-57, 0x1.f20073086649fp-1, 0x1.b940416c1984bp-56},
    {0x1.e36528ac848dap-3, -0x1.240b73f3963fep-60, 0x1.f188929693ef2p-1, -0x1.81f656ea94ccfp-55},
    {0x1.eb2a57f8ae5a3p-3, -0x1.0be06af572cebp-57, 0x1.f10ec09c5873bp-1, 0x1.d9072762c1283p-55},
    {0x1.f2ed9c1aa91c4p-3, -0x1.6142de810c2b7p-57, 0x1.f092fd9385c7ep-1, 0x1.750563a9bed86p-59},
    {0x1.faaeed4f31577p-3, -0x1.15d88508e32b8p-57, 0x1.f01549f7deea1p-1, 0x1.d3c1e99e5cafdp-55},
    {0x1.013721ea7b3e5p-2, 0x1.10fa1d5106315p-56, 0x1.ef95a647176b9p-1, -0x1.a2aefc066f251p-55},
    {0x1.0515cbf65155cp-2, -0x1.9b8c29dfd8ec7p-56, 0x1.ef141300d2f26p-1, -0x1.2aa1b08ded372p-55},
    {0x1.08f370ec7138ap-2, -0x1.183d7d425e7ecp-57, 0x1.ee9090a6a4ba0p-1, 0x1.48d59a9171632p-55},
    {0x1.0cd00cef36436p-2, -0x1.9fb0a0c93e2b4p-56, 0x1.ee0b1fbc0f11cp-1, -0x1.bfd2380bbc3b1p-59},
    {0x1.10ab9c2204c59p-2, -0x1.843c6295a07bfp-56, 0x1.ed83c0c682d90p-1, 0x1.8605a9115beaep-57},
    {0x1.14861aa94ddebp-2, -0x1.be881b5b615a4p-57, 0x1.ecfa744d5efa1p-1, -0x1.56d0a4af541d0p-58},
    {0x1.185f84aa9359bp-2, -0x1.5486ede74dbb2p-57, 0x1.ec6f3ad9efe2ap-1, -0x1.0bc0bfbb6aeaap-55},
    {0x1.1c37d64c6b876p-2, 0x1.46076fe0dcff4p-56, 0x1.ebe214f76efa8p-1, -0x1.02f9f12ba543ep-55},
    {0x1.200f0bb685180p-2, 0x1.31bdc968ef588p-57, 0x1.eb53033302187p-1, -0x1.40e3e817e1641p-56},
    {0x1.23e52111aaf36p-2, -0x1.4f080334eff18p-56, 0x1.eac2061bbaf4fp-1, 0x1.2c1d53e94658dp-57},
    {0x1.27ba1287c8102p-2, -0x1.0fb418a5581b0p-59, 0x1.ea2f1e42969b4p-1, -0x1.bd66b6627d017p-55},
    {0x1.2b8ddc43eb49fp-2, 0x1.1553899f2d807p-57, 0x1.e99a4c3a7cd83p-1, -0x1.2264b1bc53ce8p-55},
    {0x1.2f607a724b365p-2, 0x1.70f6b47bd3fc4p-56, 0x1.e90390983fa78p-1, -0x1.28954c7f8dd8fp-55},
    {0x1.3331e94049f87p-2, 0x1.e0cb6b40c302cp-56, 0x1.e86aebf29a9edp-1, 0x1.9397afdbb58a7p-55},
    {0x1.370224dc7913dp-2, -0x1.badca2c0c47d0p-57, 0x1.e7d05ee232573p-1, -0x1.c4621b65d22fbp-55},
    {0x1.3ad129769d3d8p-2, 0x1.03d550487839ap-63, 0x1.e733ea0193d40p-1, -0x1.6428b3546ce13p-55},
    {0x1.3e9ef33fb22cbp-2, -0x1.cd85ab33f11b4p-58, 0x1.e6958ded33e8ep-1, -0x1.a2d4a62b00c99p-59},
    {0x1.426b7e69ee697p-2, -0x1.f09c75705c59fp-56, 0x1.e5f54b436e9d0p-1, 0x1.7eb0fd02fc8bcp-55},
    {0x1.4636c728c71a8p-2, -0x1.3e9c8df9261a7p-57, 0x1.e55322a4868cep-1, -0x1.ff59bf4b08084p-55},
    {0x1.4a00c9b0f3d20p-2, 0x1.823ba6bb08eadp-56, 0x1.e4af14b2a449cp-1, -0x1.68ca02e8a6833p-55},
    {0x1.4dc982387258bp-2, -0x1.57b6fc37e14d8p-56, 0x1.e4092211d5b7ep-1, 0x1.bc7573acc79e9p-56},
    {0x1.5190ecf68a77ap-2, 0x1.b357155eef0f3p-56, 0x1.e3614b680d6a5p-1, -0x1.27793aa015237p-56},
    {0x1.55570623d1c18p-2, 0x1.4cdaa70975dbep-59, 0x1.e2b7915d21fccp-1, 0x1.3149be81a8fd3p-55},
    {0x1.591bc9fa2f597p-2, 0x1.7c74bac3fe0cbp-57, 0x1.e20bf49acd6c1p-1, -0x1.660aec7ef636bp-58},
    {0x1.5cdf34b4dfb98p-2, 0x1.7458b493a1d20p-56, 0x1.e15e75ccac6c3p-1, 0x1.3261811c2a8d6p-55},
    {0x1.60a1429078775p-2, 0x1.b1fd80ba89133p-58, 0x1.e0af15a03dbcep-1, 0x1.fe8e702771ae6p-58},
    {0x1.6461efcaec077p-2, -0x1.94dc7178bd734p-56, 0x1.dffdd4c4e17bep-1, 0x1.51415af290396p-55},
    {0x1.682138a38d7f7p-2, -0x1.d889202444aadp-56, 0x1.df4ab3ebd875ep-1, -0x1.e2d8a7e6736c4p-55},
    {0x1.6bdf195b1456ap-2, -0x1.1c05d4d4179b8p-57, 0x1.de95b3c84374dp-1, 0x1.8b4bf71c7de42p-55},
    {0x1.6f9b8e33a0255p-2, 0x1.42bc14ee9da0dp-56, 0x1.ddded50f228d6p-1, -0x1.e80c8d42ba2bfp-57},
    {0x1.73569370bc62bp-2, 0x1.bf3442bdd527ep-56, 0x1.dd26187754695p-1, 0x1.f16517d83bbcap-56},
    {0x1.7710255764214p-2, -0x1.6ead7314bb6cep-57, 0x1.dc6b7eb995912p-1, 0x1.4b364776dcd35p-58},
    {0x1.7ac8402e05c9bp-2, 0x1.a39e39ea9f25cp-56, 0x1.dbaf08907fb2fp-1, 0x1.9a5395924f2ffp-55},
    {0x1.7e7ee03c86d4ep-2, -0x1.b63bcdabf5af2p-56, 0x1.daf0b6b888e83p-1, 0x1.a249e2b5e5ceap-55},
    {0x1.823401cc47836p-2, -0x1.08091b8d964c7p-56, 0x1.da3089f002f90p-1, -0x1.15b9a62d60141p-55},
    {0x1.85e7a12826949p-2, 0x1.8a40e9b5face0p-56, 0x1.d96e82f71a9dcp-1, 0x1.ff61bd5d2039dp-55},
    {0x1.8999ba9c84fbap-2, 0x1.c1fef1753c7bfp-59, 0x1.d8aaa28fd6bf6p-1, -0x1.d74eb5f28a765p-55},
    {0x1.8d4a4a774992fp-2, 0x1.44a02ea766326p-56, 0x1.d7e4e97e17b4ap-1, -0x1.3b770352bed94p-57},
    {0x1.90f94d07e4ce8p-2, 0x1.32c8fb2f2ea25p-56, 0x1.d71d5887967eep-1, -0x1.516e003d9dd64p-58},
    {0x1.94a6be9f546c5p-2, -0x1.69ce13e683f58p-56, 0x1.d653f073e4040p-1, -0x1.76236434bec37p-55},
    {0x1.98529b9027235p-2, -0x1.70c0c231d4808p-56, 0x1.d588b20c6846ep-1, -0x1.bef54b0f32a77p-55},
    {0x1.9bfce02e80510p-2, 0x1.09e39a320b0a4p-56, 0x1.d4bb9e1c619e0p-1, 0x1.f34bb77858f61p-55},
    {0x1.9fa588d01ba55p-2, -0x1.6aa35ae5de16ap-59, 0x1.d3ecb570e3e87p-1, 0x1.8b4d9843b2bf5p-55},
    {0x1.a34c91cc50ccap-2, -0x1.a310e3b50cecdp-58, 0x1.d31bf8d8d7c06p-1, 0x1.e60dd3089cbddp-56},
    {0x1.a6f1f77c1718ap-2, 0x1.e7b0a3486494fp-56, 0x1.d2496924f9ac7p-1, 0x1.f17673d6927ffp-55},
    {0x1.aa95b63a09277p-2, -0x1.6293eb13c0381p-57, 0x1.d1750727d94f0p-1, 0x1.0d52b1ec1a48ep-55},
    {0x1.ae37ca626888ap-2, 0x1.2d294cf918262p-57, 0x1.d09ed3b5d8937p-1, 0x1.a8d847bc2c5bbp-55},
    {0x1.b1d8305321617p-2, -0x1.ae242cb99f519p-56, 0x1.cfc6cfa52ad9fp-1, 0x1.8b5b5508f2a0dp-55},
    {0x1.b576e46bce0e6p-2, 0x1.beb8a2f9cde89p-56, 0x1.ceecfbcdd4213p-1, 0x1.b682a76d7e904p-60},
    {0x1.b913e30dbac43p-2, -0x1.e38ad2f6c3ff1p-56, 0x1.ce115909a82e5p-1, 0x1.1f139bb31109ap-55},
    {0x1.bcaf289be92ddp-2, 0x1.8b06e5fb8daacp-56, 0x1.cd33e83449b34p-1, 0x1.61068cd16da9fp-57},
    {0x1.c048b17b140a3p-2, 0x1.19fe6757e9fa7p-57, 0x1.cc54aa2b2972ep-1, 0x1.4ee162ba83a98p-57},
    {0x1.c3e07a11b2c6ep-2, -0x1.76c26153de447p-57, 0x1.cb739fcd8563cp-1, -0x1.7e793b55ea6a2p-55},
    {0x1.c7767ec7fd19ep-2, -0x1.eb14d1a3d5826p-58, 0x1.ca90c9fc67d0bp-1, -0x1.46a81485e3462p-57},
    {0x1.cb0abc07ee997p-2, -0x1.2d6ebfce7c050p-56, 0x1.c9ac299aa677fp-1, 0x1.7560844703578p-55},
    {0x1.ce9d2e3d4a51fp-2, -0x1.2fc8a12dae298p-57, 0x1.c8c5bf8ce1a84p-1, 0x1.ab3d1a1590123p-56},
    {0x1.d22dd1d59e5a4p-2, -0x1.3a439e78d5440p-57, 0x1.c7dd8cb9835c3p-1, -0x1.dd23c3aa785f7p-55},
    {0x1.d5bca34047661p-2, 0x1.28a44a75fc29cp-56, 0x1.c6f39208be53bp-1, -0x1.741dbfbaadb42p-55},
    {0x1.d9499eee7456bp-2, 0x1.40792a7dee83dp-59, 0x1.c607d0648d2c1p-1, -0x1.2169fa0e8ce47p-56},
    {0x1.dcd4c15329c9ap-2, 0x1.0d4c6e171fd9ap-56, 0x1.c51a48b8b175ep-1, -0x1.1bbb43b9aa880p-57},
    {0x1.e05e06e345a5dp-2, 0x1.0f838535e3a93p-57, 0x1.c42afbf2b2c93p-1, -0x1.f2a77b07f14e6p-57},
    {0x1.e3e56c1582a69p-2, -0x1.0a4821099f88fp-58, 0x1.c339eb01ddd81p-1, -0x1.caaf5ee82c5c0p-55},
    {0x1.e76aed627be4ep-2, 0x1.8937d7fe3f57fp-56, 0x1.c24716d7437f3p-1, -0x1.4874850e5d927p-56},
    {0x1.eaee8744b05f0p-2, -0x1.789b43c9b027dp-58, 0x1.c1528065b7d50p-1, -0x1.892111312e828p-55},
    {0x1.ee703638867dap-2, -0x1.3872f1aaf5cbdp-56, 0x1.c05c28a1d1369p-1, 0x1.f9a1ac93aee95p-55},
    {0x1.f1eff6bc4f97bp-2, 0x1.17212f8a7525cp-56, 0x1.bf641081e7536p-1, 0x1.b7bd71628a9a1p-55},
    {0x1.f56dc5504b742p-2, 0x1.a18434fc65e81p-56, 0x1.be6a38fe1236ap-1, 0x1.fdab7587b02acp-56},
    {0x1.f8e99e76abc97p-2, 0x1.9d950af2d00a3p-58, 0x1.bd6ea310294f5p-1, 0x1.31bbcc88c109dp-56},
    {0x1.fc637eb397bb8p-2, 0x1.d8f507b2ea243p-56, 0x1.bc714fb3c2766p-1, 0x1.eb19c8a06c310p-56},
    {0x1.ffdb628d2f57ap-2, 0x1.f4a992e905b6ap-57, 0x1.bb723fe630f32p-1, 0x1.72bd2452d0a39p-56},
    {0x1.01a8a345c7871p-1, 0x1.a6deb08435ee0p-55, 0x1.ba7174a6847dep-1, -0x1.defb28953f677p-60},
    {0x1.0362939c69955p-1, -0x1.2d8cd78397b01p-55, 0x1.b96eeef58840ep-1, 0x1.45a3cc78fade0p-58},
    {0x1.051b80908da4ap-1, 0x1.f7686b96f8f0ep-57, 0x1.b86aafd5c1d79p-1, 0x1.a6cc07549db15p-55},
    {0x1.06d3686946e5bp-1, 0x1.3f5ae4538ff1bp-55, 0x1.b764b84b704c2p-1, -0x1.f5848c21b389bp-55},
    {0x1.088a496eada47p-1, 0x1.e07780127666dp-56, 0x1.b65d095c8b12ep-1, 0x1.1d33cb4db26bdp-56},
    {0x1.0a4021e9e1001p-1, -0x1.6f643a13914f6p-55, 0x1.b553a410c104ep-1, 0x1.8ff7947027a15p-58},
    {0x1.0bf4f02508a1cp-1, 0x1.da0ced695fe43p-57, 0x1.b44889717757cp-1, 0x1.b17c0070c2815p-61},
    {0x1.0da8b26b5672ep-1, -0x1.a58def0bee909p-55, 0x1.b33bba89c8948p-1, 0x1.ea6a51d1f6ca9p-55},
    {0x1.0f5b670908515p-1, 0x1.a7ed13e5fbb05p-56, 0x1.b22d3866838c8p-1, -0x1.6e9a5f4ff5b7dp-59},
    {0x1.110d0c4b69c3bp-1, 0x1.d918998809981p-55, 0x1.b11d04162a4c6p-1, 0x1.1dd561efbc0c2p-56},
    {0x1.12bda080d5abcp-1, 0x1.d3a97fee7e959p-55, 0x1.b00b1ea8f10dep-1, -0x1.958d71955fb3fp-55},
    {0x1.146d21f8b7f82p-1, 0x1.bf9535e2739a8p-56, 0x1.aef78930bd275p-1, -0x1.f836279746f94p-56},
    {0x1.161b8f038f54ep-1, -0x1.c5ee5cde48178p-58, 0x1.ade244c123f9fp-1, 0x1.8d3fc4dfa0f9cp-55},
    {0x1.17c8e5f2eedb0p-1, 0x1.35e57102e2488p-57, 0x1.accb526f69de5p-1, 0x1.8fb6a8dd6b6ccp-55},
    {0x1.197525197fbefp-1, 0x1.810a2d8e3468ap-57, 0x1.abb2b352810eep-1, 0x1.db59f6f843f91p-55},
    {0x1.1b204acb02fddp-1, -0x1.f190c70cbb5fep-58, 0x1.aa98688308913p-1, -0x1.b83d607cd5072p-63},
    {0x1.1cca555c5309bp-1, -0x1.fc53db3120a83p-58, 0x1.a97c731b4b1d2p-1, 0x1.1245d6144e0cdp-56},
    {0x1.1e7343236574cp-1, 0x1.22a3fa4f41d5ap-56, 0x1.a85ed4373e02dp-1, 0x1.9be06385ec792p-57},
    {0x1.201b12774c9b6p-1, -0x1.d31fe293d1034p-59, 0x1.a73f8cf4800e8p-1, -0x1.c372ed4bdefbfp-57},
    {0x1.21c1c1b0394cfp-1, 0x1.e5b324b23aa31p-58, 0x1.a61e9e72586afp-1, 0x1.58330e2fd453fp-55},
    {0x1.23674f277c73cp-1, 0x1.87167f61285ffp-56, 0x1.a4fc09d1b5825p-1, -0x1.4cce741fb33a5p-55},
    {0x1.250bb93788bbbp-1, 0x1.ea3d02457bccep-56, 0x1.a3d7d0352bdcfp-1, -0x1.68dbaeca19669p-55},
    {0x1.26aefe3bf437cp-1, -0x1.657b40100c3a6p-60, 0x1.a2b1f2c0f4ff0p-1, 0x1.c9fe748eedc9cp-56},
    {0x1.28511c917a067p-1, -0x1.01df1d9a16b70p-55, 0x1.a18a729aee445p-1, 0x1.95e25736c0357p-60},
    {0x1.29f21295fbf51p-1, -0x1.6bd333b0b0cbbp-55, 0x1.a06150ea97ba3p-1, 0x1.bc4a6cdcbf214p-55},
    {0x1.2b91dea88421ep-1, -0x1.fa371db216ab0p-55, 0x1.9f368ed912f85p-1, -0x1.1d200c5791606p-55},
    {0x1.2d307f29469cfp-1, 0x1.ba5fe5f921e0bp-56, 0x1.9e0a2d9121f73p-1, -0x1.5e7ba2bd64f0ap-56},
    {0x1.2ecdf279a3082p-1, 0x1.d3557e0e7e37ep-55, 0x1.9cdc2e3f25e5cp-1, 0x1.3f99112993f62p-55},
    {0x1.306a36fc26359p-1, -0x1.21305ba6473abp-55, 0x1.9bac92111dfcep-1, 0x1.0ce9c6f353e9ap-55},
    {0x1.32054b148bc4fp-1, 0x1.f6b42095a135bp-55, 0x1.9a7b5a36a6514p-1, 0x1.722cfcc9fa7a9p-55},
    {0x1.339f2d27bfc05p-1, -0x1.ddf4717254e6fp-55, 0x1.994887e0f6a3fp-1, 0x1.0be6cea471d02p-56},
    {0x1.3537db9be0367p-1, 0x1.b327e7af040f0p-57, 0x1.98141c42e1310p-1, 0x1.d1ff80488f08dp-55},
    {0x1.36cf54d83ed56p-1, 0x1.6e1f20c8b5b7dp-57, 0x1.96de1890d17cep-1, 0x1.caa25dc8e6991p-55},
    {0x1.386597456282bp-1, -0x1.10fada93b07a8p-56, 0x1.95a67e00cb1fdp-1, -0x1.0befda21f862dp-55},
    {0x1.39faa14d08f31p-1, -0x1.cd164b88ce902p-57, 0x1.946d4dca688fcp-1, 0x1.02c6f2978af1dp-55},
    {0x1.3b8e715a2840ap-1, -0x1.97653a7d2f07ap-56, 0x1.93328926d9e92p-1, -0x1.bb77003600cdap-55},
    {0x1.3d2105d8f07fep-1, 0x1.1602a42d4b3d4p-57, 0x1.91f63150e3b52p-1, -0x1.80bd33fb3df2ep-57},
    {0x1.3eb25d36cd53ap-1, -0x1.be570e1570fc0p-58, 0x1.90b84784ddaf7p-1, -0x1.0feb10ab93b87p-56},
    {0x1.404275e2677f7p-1, -0x1.f859aade89fd2p-56, 0x1.8f78cd00b1899p-1, -0x1.d5d3da9ac3dd3p-58},
    {0x1.41d14e4ba6790p-1, 0x1.4608fd287ecf5p-55, 0x1.8e37c303d9ad1p-1, -0x1.463a4b53d4bf8p-57},
    {0x1.435ee4e3b1f86p-1, 0x1.fd05667361565p-55, 0x1.8cf52acf5ffc0p-1, 0x1.eb45b71ac7cc5p-56},
    {0x1.44eb381cf386bp-1, -0x1.3ed6c1e6a5505p-55, 0x1.8bb105a5dc900p-1, 0x1.863e03e9474c1p-55},
    {0x1.4676466b180b9p-1, 0x1.d4f2a623cabd3p-56, 0x1.8a6b54cb74779p-1, 0x1.754938eccac38p-55},
    {0x1.48000e431159fp-1, -0x1.b194a7463ed10p-55, 0x1.89241985d871fp-1, 0x1.c48d9c413ed84p-55},
    {0x1.49888e1b17ba8p-1, 0x1.85f236b9ef692p-56, 0x1.87db551c43a98p-1, 0x1.cc790421e159ap-58},
    {0x1.4b0fc46aab761p-1, 0x1.0da05738cc59cp-61, 0x1.869108d77a6c6p-1, 0x1.338ffe2bfe9ddp-56},
    {0x1.4c95afaa965d9p-1, 0x1.99f87b905eef7p-55, 0x1.85453601c8e3ep-1, -0x1.8826853e7560ap-57},
    {0x1.4e1a4e54ed51bp-1, -0x1.a492f89b7c76ap-55, 0x1.83f7dde701ca0p-1, -0x1.152cf609bc6e8p-59},
    {0x1.4f9d9ee511c85p-1, 0x1.2ed6c74c625f7p-55, 0x1.82a901d47d1dcp-1, 0x1.7cbb4128c4c1ep-55},
    {0x1.511f9fd7b351cp-1, -0x1.5c0e861c48831p-55, 0x1.8158a31916d5dp-1, -0x1.de8b90b8228dep-57},
    {0x1.52a04faad11b6p-1, 0x1.07d7bd78bcb9cp-55, 0x1.8006c3052d917p-1, 0x1.aa8fb560a8d95p-55},
    {0x1.541facddbb724p-1, 0x1.232c28520d391p-56, 0x1.7eb362eaa1488p-1, 0x1.a1d65a4a5959fp-58},
    {0x1.559db5f115436p-1, -0x1.7229f7edd6050p-56, 0x1.7d5e841cd1f93p-1, 0x1.ba5492fa6d189p-58},
    {0x1.571a6966d59b3p-1, 0x1.c843b4d0fb197p-58, 0x1.7c0827f09e54fp-1, -0x1.c73d6d72aee68p-57},
    {0x1.5895c5c24923bp-1, 0x1.b97f22c957c4fp-55, 0x1.7ab04fbc626b6p-1, 0x1.36a41f9c8150ap-55},
    {0x1.5a0fc98813a12p-1, -0x1.d82e2b7d4227bp-55, 0x1.7956fcd7f6543p-1, -0x1.ab276e9d45ae4p-55},
    {0x1.5b88733e316d1p-1, -0x1.077c33cd5e751p-55, 0x1.77fc309cacd6ep-1, 0x1.a61550088db65p-58},
    {0x1.5cffc16bf8f0dp-1, 0x1.96cb370eb578ap-55, 0x1.769fec655211fp-1, -0x1.827d5cf8c68c5p-57},
    {0x1.5e75b29a1c1dfp-1, 0x1.c266e6544ba29p-55, 0x1.7542318e2a1fap-1, 0x1.da5b28e9eb3b9p-55},
    {0x1.5fea4552a9e57p-1, 0x1.0b6cef7ee20b7p-55, 0x1.73e30174efba1p-1, -0x1.5d3ae3d94ad5fp-57},
    {0x1.615d78210faddp-1, -0x1.e3827d0c03315p-56, 0x1.72825d78d2dd2p-1, -0x1.5c7ee90b400a9p-55},
    {0x1.62cf49921ac79p-1, -0x1.edd9855b6241ap-55, 0x1.712046fa77678p-1, 0x1.425b0a5029c81p-55},
    {0x1.643fb833f9e07p-1, -0x1.4a1c5cd0442cdp-57, 0x1.6fbcbf5bf3ba2p-1, 0x1.eaec3811b3b5dp-55},
    {0x1.65aec2963e755p-1, 0x1.126f96b71053cp-55, 0x1.6e57c800cf55ep-1, 0x1.60286dedbd0a6p-55},
    {0x1.671c6749de429p-1, -0x1.57b95de1e1fdfp-55, 0x1.6cf1624e01782p-1, 0x1.d2f32a51e82e8p-56},
    {0x1.6888a4e134b2fp-1, -0x1.6b7d37644d5e6p-55, 0x1.6b898fa9efb5dp-1, 0x1.15ac786ccf4b2p-56},
    {0x1.69f379f0044d7p-1, 0x1.d89d29f8584f8p-55, 0x1.6a20517c6c950p-1, 0x1.a6fd059b9724cp-55},
    {0x1.6b5ce50b7821ap-1, -0x1.5d5158f702e0fp-57, 0x1.68b5a92eb6253p-1, -0x1.9a91ad985f89cp-55},
};

// tan(j/256) for j = 0..202 rounded to a double-double (printed by
// portable_math/tools/trig_tables.py).
const double kTanTable[][2] = {
    {0x0.0p+0, 0x0.0p+0},
    {0x1.0000555577778p-8, 0x1.521687a1eedb7p-62},
    {0x1.00015557777afp-7, -0x1.12eaf386ee6bap-61},
    {0x1.80048010336e3p-7, 0x1.ecaad2e6c5004p-61},
    {0x1.0005557778549p-6, -0x1.4792827ea2e3ep-60},
    {0x1.400a6b12d9739p-6, 0x1.4a19a921c2106p-64},
    {0x1.8012010341f4fp-6, 0x1.22272a5bc5679p-60},
    {0x1.c01c9785bc7bcp-6, -0x1.5dca4e0840077p-60},
    {0x1.00155777aec08p-5, 0x1.5f48b25fa0262p-59},
    {0x1.201e63d8a480ap-5, 0x1.1222c14f879d6p-61},
    {0x1.4029b12e5d036p-5, 0x1.d606e3db20fa3p-60},
    {0x1.60377fd3862bcp-5, 0x1.57c5b5a57dc9dp-59},
    {0x1.80481036e4452p-5, 0x1.3d85e10c65fcep-60},
    {0x1.a05ba2dd59647p-5, -0x1.679ac4992a781p-60},
    {0x1.c0727863ee42dp-5, -0x1.b4e57b2e2af0ap-59},
    {0x1.e08cd181dcb49p-5, 0x1.1f1e3f975e8d9p-59},
    {0x1.005577854df01p-4, -0x1.f35b10671bea1p-58},
    {0x1.106688f7f72b9p-4, -0x1.fcb55985490cdp-58},
    {0x1.2079bda1f91bap-4, 0x1.5ac87bc418048p-58},
    {0x1.308f361d99ba9p-4, 0x1.4cbd5df35d928p-58},
    {0x1.40a71317603a9p-4, 0x1.e341cf23dfe5cp-58},
    {0x1.50c1754f208c2p-4, 0x1.882408c7292d9p-59},
    {0x1.60de7d99082fep-4, -0x1.0b00eb95c6311p-58},
    {0x1.70fe4cdeac66dp-4, -0x1.1b411517ec664p-61},
    {0x1.8121042019d39p-4, 0x1.e53de54163d36p-58},
    {0x1.9146c474e59f3p-4, -0x1.2c14bd88ab690p-61},
    {0x1.a16faf0d40347p-4, 0x1.5a68ce2de7e1bp-58},
    {0x1.b19be53309a58p-4, 0x1.11d0926bdd64cp-59},
    {0x1.c1cb884ae7ce3p-4, -0x1.91f3cfab70c67p-60},
    {0x1.d1feb9d55e475p-4, 0x1.d3589cdd18a1ap-58},
    {0x1.e2359b6fe83eap-4, 0x1.1322f1cadf7cfp-58},
    {0x1.f2704ed61446dp-4, -0x1.1ac2a45c07caep-59},
    {0x1.01577af1511a5p-3, -0x1.fba60a478d2b0p-59},
    {0x1.0978d948518e9p-3, -0x1.4e345bde11555p-57},
    {0x1.119c537e4dc4dp-3, -0x1.86d1b3972f757p-57},
    {0x1.19c1fab2d3fb6p-3, -0x1.071d32f0e64abp-57},
    {0x1.21e9e01751d9cp-3, -0x1.8f2e9b85cdb48p-60},
    {0x1.2a1414efa91b0p-3, -0x1.fe29e60935febp-59},
    {0x1.3240aa92c57ddp-3, -0x1.d06af58819344p-57},
    {0x1.3a6fb26b34056p-3, -0x1.bb0caa218e6a2p-59},
    {0x1.42a13df7bb968p-3, -0x1.981948de81ac0p-57},
    {0x1.4ad55ecbf6fbbp-3, -0x1.f32b8a1bee604p-57},
    {0x1.530c2690f05c9p-3, 0x1.7b323bbdd11bcp-57},
    {0x1.5b45a705be341p-3, -0x1.826841e80b7edp-57},
    {0x1.6381f20021d08p-3, -0x1.9360ee39e7d86p-58},
    {0x1.6bc1196d276b6p-3, 0x1.bb5113cdf4871p-60},
    {0x1.74032f51c7e36p-3, 0x1.c407111cded9fp-57},
    {0x1.7c4845cb8c264p-3, -0x1.7506b8c92b0a2p-59},
    {0x1.84906f1132568p-3, 0x1.20efcd2f809c3p-60},
    {0x1.8cdbbd7354babp-3, 0x1.5489bdeb7b1c9p-58},
    {0x1.952a435d12828p-3, 0x1.a5f37e2e25488p-61},
    {0x1.9d7c1354ba6f9p-3, -0x1.cf1fa5c7be096p-57},
    {0x1.a5d13ffc776f5p-3, 0x1.b89182a3a38d7p-57},
    {0x1.ae29dc12ff346p-3, -0x1.b45238c88b4e1p-58},
    {0x1.b685fa7442dc0p-3, 0x1.15e2fa0afabd5p-57},
    {0x1.bee5ae1a21b03p-3, 0x1.602107fe39146p-58},
    {0x1.c7490a1d1e12dp-3, 0x1.d2fc0e48d3694p-58},
    {0x1.cfb021b514a25p-3, 0x1.33a06b8e2aa00p-57},
    {0x1.d81b0839f5a64p-3, -0x1.ceb733107c419p-57},
    {0x1.e089d12480d33p-3, 0x1.ae1f7579b3fd8p-57},
    {0x1.e8fc900f0376bp-3, -0x1.b971a98dc7fb0p-57},
    {0x1.f17358b619196p-3, -0x1.0aab21163cf59p-57},
    {0x1.f9ee3ef96eaa2p-3, -0x1.c70683abde1b8p-58},
    {0x1.0136ab6e44206p-2, 0x1.3a7ac46e45fffp-58},
    {0x1.05785a43c4c56p-2, -0x1.9c6bfe7769a3dp-58},
    {0x1.09bc362400794p-2, 0x1.40b8634043bcbp-56},
    {0x1.0e024948dac9fp-2, -0x1.51349a0419593p-58},
    {0x1.124a9dffbc075p-2, -0x1.fe1d3986fe341p-56},
    {0x1.16953ea9fb257p-2, 0x1.06b03f377d8f0p-59},
    {0x1.1ae235bd4920fp-2, 0x1.04d71be59e1fbp-56},
    {0x1.1f318dc41deecp-2, 0x1.416ec874dbce6p-56},
    {0x1.2383515e2701dp-2, 0x1.a622a8757f776p-58},
    {0x1.27d78b40b7704p-2, 0x1.f391de0df335dp-56},
    {0x1.2c2e463739c2dp-2, 0x1.cb93c32f2fb7ap-59},
    {0x1.30878d23a3785p-2, -0x1.4da5be0bf5995p-56},
    {0x1.34e36afeea48cp-2, -0x1.1fd0a90569f3cp-57},
    {0x1.3941ead97b329p-2, -0x1.736dee67c7385p-57},
    {0x1.3da317dbb35d2p-2, -0x1.6c1a67e091f49p-59},
    {0x1.4206fd465adc8p-2, -0x1.1b4ce8080e5e1p-56},
    {0x1.466da6732161ap-2, -0x1.d3131da867feep-58},
    {0x1.4ad71ed51ce39p-2, -0x1.b8c42b22fff4bp-56},
    {0x1.4f4371f94a4d6p-2, -0x1.2f20f31d1b0bdp-58},
    {0x1.53b2ab87103e2p-2, -0x1.8f297160606e5p-57},
    {0x1.5824d740c3e6ep-2, -0x1.d5e92cb3f7792p-56},
    {0x1.5c9a01043014bp-2, -0x1.8a3aeeb99c243p-57},
    {0x1.611234cb1e73dp-2, 0x1.f2dc65b5db120p-56},
    {0x1.658d7eabe319ep-2, -0x1.6b4f98a342f61p-56},
    {0x1.6a0bead9ea64cp-2, -0x1.d636b832182f8p-61},
    {0x1.6e8d85a6493e1p-2, -0x1.80e8ea578b238p-56},
    {0x1.73125b804fd02p-2, -0x1.83135d98dfabep-56},
    {0x1.779a78f61ebd5p-2, -0x1.f6b39691799f1p-56},
    {0x1.7c25eab53ee84p-2, -0x1.99d93ac3d79dfp-60},
    {0x1.80b4bd8b3bdd9p-2, 0x1.5a80279094351p-59},
    {0x1.8546fe6640eedp-2, 0x1.668778014787bp-56},
    {0x1.89dcba55b9103p-2, -0x1.44e7869224429p-56},
    {0x1.8e75fe8af1893p-2, -0x1.aeacbde680faep-56},
    {0x1.9312d859bf8b0p-2, -0x1.de9ddeb7d4180p-57},
    {0x1.97b3553928bdap-2, 0x1.0c27b1cb6b492p-56},
    {0x1.9c5782c40ed6ep-2, 0x1.59de2842977fcp-56},
    {0x1.a0ff6eb9de4dep-2, 0x1.0b3f4ef78100ap-58},
    {0x1.a5ab26ff403edp-2, -0x1.522f5c7d91fa7p-59},
    {0x1.aa5ab99ecf92dp-2, 0x1.f4da0c3eb5771p-57},
    {0x1.af0e34c9d1807p-2, -0x1.d0bddceaa69d4p-56},
    {0x1.b3c5a6d8f1796p-2, 0x1.2a5ed818d74d4p-56},
    {0x1.b8811e4d009c3p-2, -0x1.2f8192327ea6bp-58},
    {0x1.bd40a9cfb8be4p-2, 0x1.01f92997ba9f9p-58},
    {0x1.c20458348326bp-2, 0x1.bbe1ebd1bdd9bp-60},
    {0x1.c6cc387943101p-2, -0x1.168a008a4f3b9p-57},
    {0x1.cb9859c724099p-2, -0x1.923f8a8057bf7p-57},
    {0x1.d068cb736c500p-2, 0x1.895af99c04e01p-56},
    {0x1.d53d9d0053381p-2, -0x1.95b3890de5b0ep-61},
    {0x1.da16de1ddbc31p-2, 0x1.a0edccbe77631p-56},
    {0x1.def49eaab37a1p-2, 0x1.1e48c7a265428p-56},
    {0x1.e3d6eeb515a94p-2, -0x1.bfb2d1d9ba62fp-57},
    {0x1.e8bdde7bb318bp-2, -0x1.551b271b41370p-58},
    {0x1.eda97e6e9e5f1p-2, 0x1.10ad8f0c3d16dp-59},
    {0x1.f299df303cebbp-2, -0x1.925b4a577d0aap-58},
    {0x1.f78f11963ce6ap-2, -0x1.a0b36452fa263p-57},
    {0x1.fc8926aa90063p-2, -0x1.d94cbf8f86866p-56},
    {0x1.00c417d635bcep-1, 0x1.a42f326a4f815p-56},
    {0x1.03461f08a685dp-1, -0x1.71d22a449a2eap-55},
    {0x1.05cab1c302cd4p-1, -0x1.d7938b4b51b4dp-55},
    {0x1.0851d8f7e487dp-1, 0x1.f53c3fb2b2a2cp-57},
    {0x1.0adb9db6a1fa0p-1, 0x1.aa7c65faf545ap-56},
    {0x1.0d68092bdb64ep-1, -0x1.9115b88532a0ap-55},
    {0x1.0ff724a20ba82p-1, -0x1.23095b3a1f2b6p-56},
    {0x1.1288f9821bed4p-1, 0x1.63d4764a30292p-55},
    {0x1.151d9153fa6f6p-1, -0x1.61baf146a7c00p-57},
    {0x1.17b4f5bf3474ap-1, 0x1.0c5e59201e209p-55},
    {0x1.1a4f308b938f1p-1, 0x1.b7fbecbc98047p-56},
    {0x1.1cec4ba1be39fp-1, -0x1.27c1889a1ec0ap-55},
    {0x1.1f8c510bdbeabp-1, -0x1.e721e0f2491d7p-56},
    {0x1.222f4af63cacdp-1, 0x1.5ffe451c2abd6p-56},
    {0x1.24d543b004604p-1, -0x1.880bc03476816p-56},
    {0x1.277e45abd9b2ep-1, -0x1.cf6e2f81355d7p-55},
    {0x1.2a2a5b8098ef0p-1, -0x1.13f80937a0c02p-55},
    {0x1.2cd98fea0ab88p-1, 0x1.bf004c33955cbp-57},
    {0x1.2f8bedc99ed3ap-1, -0x1.db2c6e62a40bdp-56},
    {0x1.324180272b110p-1, 0x1.f706216c491c0p-55},
    {0x1.34fa5231ae7c3p-1, 0x1.c0ab3d5b3eba7p-55},
    {0x1.37b66f4018e8ep-1, -0x1.1899339e50c0ep-56},
    {0x1.3a75e2d216fe3p-1, -0x1.3bb3cdd02f1e5p-58},
    {0x1.3d38b890e2df1p-1, -0x1.d545741414cc4p-56},
    {0x1.3ffefc50198f5p-1, 0x1.a658cb23ba329p-55},
    {0x1.42c8ba0e9537ap-1, -0x1.1817d3747956ap-56},
    {0x1.4595fdf74c696p-1, -0x1.97ba7956b28e5p-57},
    {0x1.4866d46236872p-1, -0x1.a43cbe9fb246ep-57},
    {0x1.4b3b49d53574dp-1, -0x1.b407a46e33159p-56},
    {0x1.4e136b0504b5fp-1, -0x1.cfa9c233bbb31p-56},
    {0x1.50ef44d62e204p-1, 0x1.2398590276273p-55},
    {0x1.53cee45e044b0p-1, 0x1.0037473ae19b1p-55},
    {0x1.56b256e3a2e39p-1, 0x1.4ff493b6e992fp-57},
    {0x1.5999a9e0f5129p-1, -0x1.ebf504ca1c5d4p-56},
    {0x1.5c84eb03c21cep-1, 0x1.a894000c74f17p-56},
    {0x1.5f74282ec06e5p-1, -0x1.1a30913359945p-55},
    {0x1.62676f7aaf3bep-1, -0x1.738e704972aa9p-55},
    {0x1.655ecf3776ef1p-1, -0x1.a80657cbfeeb6p-55},
    {0x1.685a55ed508b0p-1, 0x1.3ab0e7445b441p-59},
    {0x1.6b5a125df43fap-1, -0x1.daaefef2bf829p-55},
    {0x1.6e5e1385cf5f5p-1, -0x1.dfaa72a792e05p-56},
    {0x1.7166689d41ef0p-1, -0x1.f44ffce65ed2bp-55},
    {0x1.74732119e4083p-1, 0x1.8aa07cee146f4p-64},
    {0x1.77844cafd348cp-1, 0x1.004393bf9e111p-55},
    {0x1.7a99fb53088c1p-1, -0x1.b66e4f0379e91p-57},
    {0x1.7db43d38b62cap-1, 0x1.489d3c731da14p-55},
    {0x1.80d322d8af0f3p-1, -0x1.0a28caf92d96fp-55},
    {0x1.83f6bceed6b93p-1, -0x1.dd6470b323227p-56},
    {0x1.871f1c7c9ab93p-1, -0x1.b9482098462efp-55},
    {0x1.8a4c52ca75a77p-1, 0x1.4d66e6bea4d61p-55},
    {0x1.8d7e71697c09dp-1, 0x1.a534b38728d4ap-60},
    {0x1.90b58a34f3665p-1, 0x1.1b5a65f331655p-55},
    {0x1.93f1af53f3d4ep-1, 0x1.f7f9be615a1d2p-55},
    {0x1.9732f33b14612p-1, 0x1.c2d4507fd437ap-57},
    {0x1.9a7968ae22917p-1, 0x1.e1030beb4a0ddp-57},
    {0x1.9dc522c1e56b5p-1, -0x1.ee4c9de1be6b1p-59},
    {0x1.a11634ddec4f5p-1, -0x1.d608cffd6a6dfp-56},
    {0x1.a46cb2be6a0b2p-1, -0x1.29a64ecb1df2ep-56},
    {0x1.a7c8b0761c830p-1, 0x1.81609fd9f79a2p-55},
    {0x1.ab2a427041578p-1, 0x1.47f6dc014a039p-57},
    {0x1.ae917d7297efbp-1, 0x1.1313c8e129b98p-55},
    {0x1.b1fe769f7154ep-1, 0x1.32aa55fd9947dp-56},
    {0x1.b5714377ce4f1p-1, 0x1.774574ac96ebdp-55},
    {0x1.b8e9f9dd8c374p-1, -0x1.33dbd3fadfaccp-55},
    {0x1.bc68b015a0f73p-1, -0x1.b0ad35e160fecp-56},
    {0x1.bfed7cca66b49p-1, 0x1.8d237cd4d9245p-55},
    {0x1.c378770df7a83p-1, 0x1.fbf85ebbfbbacp-56},
    {0x1.c709b65c9aa7bp-1, 0x1.93ec21dbe5824p-55},
    {0x1.caa1529f40ed9p-1, 0x1.a813846064b90p-55},
    {0x1.ce3f642e15af6p-1, -0x1.98cfacf28c6b2p-55},
    {0x1.d1e403d320183p-1, -0x1.da728ea998b0dp-55},
    {0x1.d58f4accf8435p-1, 0x1.c2d4fce764957p-57},
    {0x1.d94152d18fd82p-1, 0x1.e7e2d96921a81p-56},
    {0x1.dcfa36110eeecp-1, -0x1.f3cf665127fd2p-57},
    {0x1.e0ba0f38c5ebdp-1, 0x1.ca5961b489a27p-55},
    {0x1.e480f97635083p-1, -0x1.e80a8d4caa22ap-56},
    {0x1.e84f107a2a3f4p-1, 0x1.a7a85f2f69506p-56},
    {0x1.ec24707bf6687p-1, 0x1.8cb6d1fadd1dap-55},
    {0x1.f001363cba44dp-1, 0x1.54d319e74ff0ap-57},
    {0x1.f3e57f0acc544p-1, 0x1.59d2c7bcfec07p-55},
    {0x1.f7d168c5384cfp-1, 0x1.8ccb7f473760dp-57},
    {0x1.fbc511df5917fp-1, 0x1.4e6ef3dde2f07p-55},
    {0x1.ffc099648e404p-1, 0x1.f1945ff358e20p-56},
    {0x1.01e20f7e06e4bp+0, 0x1.01a7dbf5a0245p-54},
};

// Bounds on the fast step's relative error. The largest terms: the rounding of
// sin(j/256) times the cos polynomial (up to about 2^-69 of the result, for
// j = 1), the sums below the leading term and the reduction's 2^-80; tan adds
// the errors of its two operands. Measured on 10^6 inputs of each kind, the
// errors stay below a quarter of these bounds.
constexpr double kSinBound = 0x1p-67;
constexpr double kCosBound = 0x1p-67;
constexpr double kTanBound = 0x1p-66;
// tan and cot from tan(j/256) (tanFromTable): the largest term is the
// rounding of the polynomial tail th^3/3 + ... (four roundings, below 2^-51 of
// it), which for j = 1 and th near -1/512 is 2^-19.6 of n = tan(1/512): up to
// 2^-70.6 of the result; then the sums below the leading terms (2^-72.6), the
// truncation (2^-76) and the reduction's 2^-80 times tan's condition
// 2r/sin(2r) <= pi/2. Measured on 4 10^6 inputs (j = 1 among them), below
// 2^-71.2.
constexpr double kTanTableBound = 0x1p-68;

constexpr double kQuarterPi = 0x1.921fb54442d18p-1; // just below pi/4

// Taylor coefficients: sin t - t = t^3 (S3 + z S5 + z^2 S7), cos t - 1 =
// z (C2 + z C4 + z^2 C6), z = t^2; for |t| <= 1/512 the next terms are below
// 2^-90 of the result.
constexpr double kS3 = -0x1.5555555555555p-3;
constexpr double kS5 = 0x1.1111111111111p-7;
constexpr double kS7 = -0x1.a01a01a01a01ap-13;
constexpr double kC2 = -0.5;
constexpr double kC4 = 0x1.5555555555555p-5;
constexpr double kC6 = -0x1.6c16c16c16c17p-10;

// |r| for r = r.hi + r.lo (|r.lo| < 2^-29 |r.hi|) split as j/256 + th + tl, th =
// |r.hi| - j/256 exactly, the polynomial tails at th, and r's sign bit.
struct Split {
    const Entry* e;
    std::uint64_t sign;
    double th;
    double tl;
    double sinTail; // sin th - th
    double cosTail; // cos th - 1
};

constexpr std::uint64_t kSignBit = 0x8000000000000000ULL;

VARNOLO_FAST_STEP Split split(DD r)
{
    Split s;
    s.sign = dd::bitsOf(r.hi) & kSignBit;
    double ar = dd::absBits(r.hi);
    // The low bits of ar * 256 + 1.5 * 2^52 are j, the nearest integer.
    double shifted = ar * 256.0 + 0x1.8p52;
    s.e = &kTable[dd::bitsOf(shifted) & 0xff];
    s.th = ar - (shifted - 0x1.8p52) * 0x1p-8; // exact: j/256 is within a factor 2 of ar
    s.tl = r.lo * dd::unitWithSign(s.sign);
    double z = s.th * s.th;
    s.sinTail = s.th * z * (kS3 + z * (kS5 + z * kS7));
    s.cosTail = z * (kC2 + z * (kC4 + z * kC6));
    return s;
}

// sin |r| = S + C t + (C (sin t - t) + S (cos t - 1) + cos(j/256 + th) tl), with
// C.hi th = p exact (twoProd), S + p.hi by fastTwoSum (|S| > |p.hi| from j = 1
// on, S = 0 at j = 0) and the rest summed below it: the low parts first (C's
// times th, S's, p's, the fast two-sum's), each below 2^-52 of the result, the
// polynomial terms, which come last from the longest chain, added once. The
// slope cos(j/256 + th) is taken as C - S th + C (cos th - 1): tl may reach
// 2^-49.
VARNOLO_FAST_STEP DD sinFast(const Split& s)
{
    const Entry& e = *s.e;
    DD p = dd::twoProd(e.cosHi, s.th);
    DD h = dd::fastTwoSum(e.sinHi, p.hi);
    double slope = (e.cosHi - e.sinHi * s.th) + e.cosHi * s.cosTail;
    double small = e.cosHi * s.sinTail + e.sinHi * s.cosTail + slope * s.tl;
    double lo = (((e.cosLo * s.th + e.sinLo) + p.lo) + h.lo) + small;
    return dd::fastTwoSum(h.hi, lo);
}

// cos |r| = C - S t + (C (cos t - 1) - S (sin t - t) - sin(j/256 + th) tl), as
// above (|C| > 0.7 > |S th|), the slope taken as S + C th + S (cos th - 1).
VARNOLO_FAST_STEP DD cosFast(const Split& s)
{
    const Entry& e = *s.e;
    DD p = dd::twoProd(e.sinHi, s.th);
    DD h = dd::fastTwoSum(e.cosHi, -p.hi);
    double slope = (e.sinHi + e.cosHi * s.th) + e.sinHi * s.cosTail;
    double small = e.cosHi * s.cosTail - e.sinHi * s.sinTail - slope * s.tl;
    double lo = (((e.cosLo - e.sinLo * s.th) - p.lo) + h.lo) + small;
    return dd::fastTwoSum(h.hi, lo);
}

// n / d in double-double: q1 = n.hi / d.hi, the remainder n - q1 d from the
// exact product q1 * d.hi, then q2 = remainder * (1 / d.hi).
VARNOLO_FAST_STEP DD divide(DD n, DD d)
{
    double q1 = n.hi / d.hi;
    double inverse = 1.0 / d.hi;
    DD p = dd::twoProd(q1, d.hi);
    double rem = (((n.hi - p.hi) - p.lo) + n.lo) - q1 * d.lo;
    return dd::fastTwoSum(q1, rem * inverse);
}

// For |r| < 1/512 (j = 0, so th = |r.hi|): tan |r| = th + tl (1 + th^2) + th^3 (1/3 +
// th^2 2/15 + th^4 17/315), the next term below 2^-77 of the result.
VARNOLO_FAST_STEP DD tanSmall(const Split& s)
{
    double z = s.th * s.th;
    double tail =
        s.th * z * (0x1.5555555555555p-2 + z * (0x1.1111111111111p-3 + z * 0x1.ba1ba1ba1ba1cp-5));
    return dd::fastTwoSum(s.th, s.tl * (1.0 + z) + tail);
}

// For |r| < 1/512: cot |r| = 1/u - u/3 - u^3 (1/45 + u^2 2/945), the next term
// below 2^-84 of the result, with u = th + tl renormalised to h + l (tl may be
// 2^-29 of th, and 1/u needs (l/h)^2 negligible); 1/u as q1 = 1/h plus the
// remainder (1 - q1 h - q1 l, from the exact product) times q1.
VARNOLO_FAST_STEP DD cotSmall(const Split& s)
{
    DD u = dd::fastTwoSum(s.th, s.tl);
    double q1 = 1.0 / u.hi;
    DD p = dd::twoProd(q1, u.hi);
    double rem = ((1.0 - p.hi) - p.lo) - q1 * u.lo;
    double z = u.hi * u.hi;
    double third = (u.hi + u.lo) * 0x1.5555555555555p-2;
    double tail = third + u.hi * z * (0x1.6c16c16c16c17p-6 + z * 0x1.1566abc011567p-9);
    return dd::fastTwoSum(q1, rem * q1 - tail);
}

// For j >= 1: tan |r| = n / d and cot |r| = d / n with T = tan(j/256), u =
// tan(th + tl), n = T + u and d = 1 - T u. u = th + ul, ul = tl (1 + th^2) +
// th^3 (1/3 + th^2 2/15 + th^4 17/315) (the next term below 2^-77 of th);
// T >= tan(1/256) > 2|th|, so n = (T.hi + th) + (T.lo + ul) never cancels by
// more than a factor 2, and d = (1 - T.hi th) - (p.lo + (T.hi ul + T.lo th))
// with T.hi th = p exact lies in [0.99, 1]; T.lo ul is below 2^-100 and left
// out. The quotient as divide.
VARNOLO_FAST_STEP DD tanFromTable(const Split& s, bool cot)
{
    const double* t = kTanTable[s.e - kTable];
    double z = s.th * s.th;
    double tail =
        s.th * z * (0x1.5555555555555p-2 + z * (0x1.1111111111111p-3 + z * 0x1.ba1ba1ba1ba1cp-5));
    double ul = s.tl * (1.0 + z) + tail;
    DD a = dd::fastTwoSum(t[0], s.th);
    DD n = dd::fastTwoSum(a.hi, a.lo + (t[1] + ul));
    DD p = dd::twoProd(t[0], s.th);
    DD b = dd::fastTwoSum(1.0, -p.hi);
    DD d = dd::fastTwoSum(b.hi, b.lo - (p.lo + (t[0] * ul + t[1] * s.th)));
    return cot ? divide(d, n) : divide(n, d);
}

// y rounded to a double if every value within y.hi * bound of it rounds the
// same way; false otherwise.
VARNOLO_FAST_STEP bool roundsSurely(DD y, double bound, double& out)
{
    double e = dd::absBits(y.hi) * bound;
    double a = y.hi + (y.lo - e);
    double b = y.hi + (y.lo + e);
    if (a != b)
        return false;
    out = a;
    return true;
}

enum class Fn { Sin, Cos, Tan };

// The accurate step for finite ax >= 2^-27: sin, cos or tan of ax, positive
// arguments only (the callers restore the sign of odd functions).
double accurate(double ax, Fn fn)
{
    reduce::Fixed r;
    int q = 0;
    bool negative = false;
    if (ax <= kQuarterPi) {
        r = reduce::fromDouble(ax);
    } else {
        reduce::Fixed f;
        q = reduce::reduceExact(ax, f, negative);
        r = reduce::mul(f, reduce::kHalfPi);
    }
    reduce::Fixed r2 = reduce::mul(r, r);
    bool wantSin = fn == Fn::Tan || (fn == Fn::Sin) == ((q & 1) == 0);
    bool wantCos = fn == Fn::Tan || !wantSin;
    // The Taylor series of sin |r| and cos |r| term by term: every term is the
    // previous one times r^2 / (n (n - 1)), and the sums stay positive.
    reduce::Fixed s = r;
    if (wantSin) {
        reduce::Fixed term = r;
        for (std::uint32_t n = 3;; n += 2) {
            term = reduce::mul(term, r2);
            reduce::divSmall(term, n * (n - 1));
            if (reduce::isZero(term))
                break;
            if ((n & 2) != 0)
                reduce::subFrom(s, term);
            else
                reduce::addTo(s, term);
        }
    }
    reduce::Fixed c = {};
    if (wantCos) {
        c.limb[reduce::kLimbs - 1] = 1;
        reduce::Fixed term = c;
        for (std::uint32_t n = 2;; n += 2) {
            term = reduce::mul(term, r2);
            reduce::divSmall(term, n * (n - 1));
            if (reduce::isZero(term))
                break;
            if ((n & 2) != 0)
                reduce::subFrom(c, term);
            else
                reduce::addTo(c, term);
        }
    }
    // With sr the sign of r: sin x = (sr sin|r|, cos r, -sr sin|r|, -cos r) and
    // cos x = (cos r, -sr sin|r|, -cos r, sr sin|r|) by quadrant.
    double sr = negative ? -1.0 : 1.0;
    switch (fn) {
    case Fn::Sin:
        return (q & 1) == 0 ? (q == 0 ? sr : -sr) * reduce::toDouble(s)
                            : (q == 1 ? 1.0 : -1.0) * reduce::toDouble(c);
    case Fn::Cos:
        return (q & 1) == 0 ? (q == 0 ? 1.0 : -1.0) * reduce::toDouble(c)
                            : (q == 1 ? -sr : sr) * reduce::toDouble(s);
    case Fn::Tan:
        break;
    }
    return (q & 1) == 0 ? sr * reduce::quotient(s, c) : -sr * reduce::quotient(c, s);
}

// The exponent field of x (0x7ff for infinities and NaNs).
int exponentField(double x)
{
    return static_cast<int>((dd::bitsOf(x) >> 52) & 0x7ff);
}

// A NaN with the same bits everywhere: x's own payload, made quiet, for a NaN
// x; the positive default NaN for an infinite x.
double nanFrom(double x)
{
    std::uint64_t u = dd::bitsOf(x);
    if ((u & 0x000fffffffffffffULL) == 0)
        return dd::fromBits(0x7ff8000000000000ULL);
    return dd::fromBits(u | 0x0008000000000000ULL);
}

// ax reduced for the fast step: r and k mod 4.
VARNOLO_FAST_STEP int reduceFor(double ax, DD& r)
{
    if (ax <= kQuarterPi) {
        r = {ax, 0.0};
        return 0;
    }
    return reduce::reduceFast(ax, r);
}

// ax reduced and split for the fast step: k mod 4 and |r| = j/256 + th + tl.
struct Reduced {
    int q;
    Split s;
};

VARNOLO_FAST_STEP Reduced reduceAndSplit(double ax)
{
    DD r;
    int q = reduceFor(ax, r);
    return {q, split(r)};
}

// The accurate step of sin, cos or tan of x, the sign of x restored for the
// odd functions. Out of line and rarely taken, so that the fast step keeps
// nothing for it.
[[gnu::noinline, gnu::cold]] double accurateStep(double x, Fn fn)
{
    double y = accurate(dd::absBits(x), fn);
    std::uint64_t sign = fn == Fn::Cos ? 0 : dd::bitsOf(x) & kSignBit;
    return dd::fromBits(dd::bitsOf(y) ^ sign);
}

// The fast step's y rounded, its sign bit flipped by sign, where every value
// within |y| bound of it rounds the same way; else the accurate step.
VARNOLO_FAST_STEP double finish(DD y, double bound, std::uint64_t sign, double x, Fn fn)
{
    double out;
    if (VARNOLO_STEP_DECIDES(steps::Fast, roundsSurely(y, bound, out)))
        return out * dd::unitWithSign(sign); // out > 0: the product is exact
    return accurateStep(x, fn);
}

} // namespace

// With x = k*pi/2 + r, sin x = (sin r, cos r, -sin r, -cos r) and cos x = (cos
// r, -sin r, -cos r, sin r) by k mod 4, and sin r = sign(r) sin |r|.
double sin(double x)
{
    int ex = exponentField(x);
    if (ex == 0x7ff)
        return nanFrom(x);
    // Below 2^-27, x - x^3/6 rounds to x itself (zeros and subnormals included).
    if (ex < 1023 - 27)
        return x;
    Reduced v = reduceAndSplit(dd::absBits(x));
    bool even = (v.q & 1) == 0;
    std::uint64_t sign =
        (dd::bitsOf(x) & kSignBit) ^ (even ? v.s.sign : 0) ^ ((v.q & 2) != 0 ? kSignBit : 0);
    return finish(even ? sinFast(v.s) : cosFast(v.s), kSinBound, sign, x, Fn::Sin);
}

double cos(double x)
{
    int ex = exponentField(x);
    if (ex == 0x7ff)
        return nanFrom(x);
    // Below 2^-27, 1 - x^2/2 rounds to 1.
    if (ex < 1023 - 27)
        return 1.0;
    Reduced v = reduceAndSplit(dd::absBits(x));
    bool even = (v.q & 1) == 0;
    std::uint64_t sign = (even ? 0 : v.s.sign) ^ (((v.q + 1) & 2) != 0 ? kSignBit : 0);
    return finish(even ? cosFast(v.s) : sinFast(v.s), kCosBound, sign, x, Fn::Cos);
}

// tan x = tan r for even k, -cot r for odd k, with tan r = sign(r) tan |r|.
double tan(double x)
{
    int ex = exponentField(x);
    if (ex == 0x7ff)
        return nanFrom(x);
    // Below 2^-27, x + x^3/3 rounds to x itself.
    if (ex < 1023 - 27)
        return x;
    Reduced v = reduceAndSplit(dd::absBits(x));
    bool even = (v.q & 1) == 0;
    std::uint64_t sign = (dd::bitsOf(x) & kSignBit) ^ v.s.sign ^ (even ? 0 : kSignBit);
    if (v.s.e == kTable)
        return finish(even ? tanSmall(v.s) : cotSmall(v.s), kTanBound, sign, x, Fn::Tan);
    return finish(tanFromTable(v.s, !even), kTanTableBound, sign, x, Fn::Tan);
}

} // namespace VARNOLO_PRODUCT_PATH
} // namespace portable_math
} // namespace varnolo
