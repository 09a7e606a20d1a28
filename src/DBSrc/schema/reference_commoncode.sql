-- Reference rows of commonCodeTable: the choice lists of the advanced searches and the label rules.
-- Rows of one list follow each other; readers take them in stored order.
--   1  institution categories (names as the fund-product data names the managing institution's kind)
--   2  product types, 6 show-count choices (code = number of holders), 11 comparisons, 12 yes/no
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('1', '机构类型', '0', '全部');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('1', '机构类型', '1', '基金');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('1', '机构类型', '2', '证券');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('1', '机构类型', '3', '保险');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('1', '机构类型', '4', '信托');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('1', '机构类型', '5', '资管公司');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('1', '机构类型', '6', '银行');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('1', '机构类型', '7', '私募');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('1', '机构类型', '8', 'QFII');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('1', '机构类型', '9', '其他');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('2', '产品类型', '0', '全部');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('2', '产品类型', '1', '股票型基金');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('2', '产品类型', '2', '混合型基金');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('2', '产品类型', '3', '债券型基金');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('2', '产品类型', '4', '指数型基金');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('2', '产品类型', '5', '货币市场基金');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('2', '产品类型', '6', 'QDII基金');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('2', '产品类型', '7', '券商资管产品');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('2', '产品类型', '8', '私募基金');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('2', '产品类型', '9', '其他');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('6', '显示股东数', '10', '前10名股东');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('6', '显示股东数', '20', '前20名股东');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('6', '显示股东数', '50', '前50名股东');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('6', '显示股东数', '100', '前100名股东');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('6', '显示股东数', '200', '前200名股东');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('6', '显示股东数', '500', '前500名股东');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('6', '显示股东数', '1000', '前1000名股东');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('11', '比较条件', '1', '小于');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('11', '比较条件', '2', '小于等于');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('11', '比较条件', '3', '等于');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('11', '比较条件', '4', '大于等于');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('11', '比较条件', '5', '大于');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('12', '是否', '1', '是');
INSERT INTO commonCodeTable (classifyCode, classifyName, projectCode, projectName) VALUES ('12', '是否', '0', '否');
