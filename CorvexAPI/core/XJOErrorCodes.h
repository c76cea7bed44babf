// The codes of the engine's error table, named after their table texts
// (XJGetErrorText gives the text). 1003 to 1007 are generic, 11xx files and
// text formats, 12xx the XJF format (1250 and up the XJFx archive), 13xx data
// interfaces, 14xx reader interfaces, 15xx frame generation, 18xx images and
// animations, 19xx render contexts, 20xx control flow. Codes from 90000 up
// belong to the host and have no names here.
#ifndef XJOERRORCODES_H
#define XJOERRORCODES_H

constexpr int kErrNone = 0;

constexpr int kErrGeneral = 1001;
constexpr int kErrAllocationFailed = 1002;
constexpr int kErrMissingParameters = 1003;
constexpr int kErrIllegalParameters = 1004;
constexpr int kErrParameterRange = 1005;
constexpr int kErrNoData = 1006;
constexpr int kErrInconsistentData = 1007;

constexpr int kErrFile = 1100;
constexpr int kErrFileNotFound = 1101;
constexpr int kErrFileCreation = 1102;
constexpr int kErrNoFilename = 1103;
constexpr int kErrFileOpen = 1104;
constexpr int kErrFileRead = 1105;
constexpr int kErrFileWrite = 1106;
constexpr int kErrFileIO = 1107;
constexpr int kErrFilePosition = 1108;
constexpr int kErrUnsupportedFileFormat = 1109;
constexpr int kErrBinaryFile = 1110;
constexpr int kErrNoHeader = 1111;
constexpr int kErrUnknownKeyword = 1112;
constexpr int kErrKeywordMissing = 1113;
constexpr int kErrMandatoryKeywordMissing = 1114;

constexpr int kErrXJF = 1200;
constexpr int kErrXJFBadMagic = 1201;
constexpr int kErrXJFNewerVersion = 1202;
constexpr int kErrXJFBadHeader = 1203;
constexpr int kErrXJFNoBlocks = 1204;
constexpr int kErrXJFIllegalBlockType = 1205;
constexpr int kErrXJFMissingEndOfBlock = 1206;
constexpr int kErrXJFIllegalBlockHeader = 1207;
constexpr int kErrXJFNoGeometryBlock = 1208;
constexpr int kErrXJFExport = 1209;
constexpr int kErrXJFBlockNotFound = 1210;
constexpr int kErrXJFIllegalVendorCode = 1211;
constexpr int kErrIllegalElementType = 1212;
constexpr int kErrIDCountMismatch = 1213;
constexpr int kErrIllegalID = 1214;

constexpr int kErrXJFxInvalidTOC = 1250;
constexpr int kErrXJFxInvalidBlockXML = 1251;
constexpr int kErrXJFxInvalidFileStructure = 1252;
constexpr int kErrXJFxArchiveExtract = 1253;
constexpr int kErrXJFxReadOnly = 1254;
constexpr int kErrXJFxNoValidArchive = 1255;
constexpr int kErrXJFxInvalidXML = 1256;
constexpr int kErrXJFxMissingData = 1257;

constexpr int kErrInterface = 1300;
constexpr int kErrInterfaceCreation = 1301;
constexpr int kErrInterfaceAutoDetect = 1302;
constexpr int kErrImageFormatDetect = 1303;

constexpr int kErrFEMInterface = 1400;
constexpr int kErrIFSInterface = 1401;

constexpr int kErrDisplayGenerator = 1500;
constexpr int kErrNoGeometry = 1501;
constexpr int kErrNoScalarResult = 1502;
constexpr int kErrNoVectorResult = 1503;
constexpr int kErrNoDisplacementResult = 1504;
constexpr int kErrNoState = 1505;
constexpr int kErrNoElementResult = 1506;

constexpr int kErrImageModule = 1801;
constexpr int kErrImageExport = 1802;
constexpr int kErrUnknownImageFormat = 1804;
constexpr int kErrUnsupportedImageFormat = 1805;
constexpr int kErrAnimationExport = 1806;
constexpr int kErrAnimationSave = 1807;
constexpr int kErrFileNotOpen = 1808;

constexpr int kErrDeviceContext = 1901;
constexpr int kErrChoosePixelFormat = 1902;
constexpr int kErrSetPixelFormat = 1903;
constexpr int kErrRenderContextCreation = 1904;
constexpr int kErrOffscreenRenderContext = 1905;
constexpr int kErrMakeRenderContextCurrent = 1906;
constexpr int kErrNoGLXExtension = 1907;

constexpr int kErrAbortedByUser = 2001;
constexpr int kErrNotImplemented = 2002;

#endif
